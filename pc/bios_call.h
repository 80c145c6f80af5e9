#ifndef PC_BIOS_CALL_H_
#define PC_BIOS_CALL_H_

namespace pc {

// The outcome of one call to a BIOS service, as reported to the machine that
// dispatched the call.
enum class BiosCall {
  kServed,     // the call was served; the registers hold its answer
  kTone,       // the call was served and starts a tone (teletype BEL, buzzer)
  kUnhandled,  // the PC does not provide this function; nothing changed
};

}  // namespace pc

#endif  // PC_BIOS_CALL_H_
