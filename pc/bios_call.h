#ifndef PC_BIOS_CALL_H_
#define PC_BIOS_CALL_H_

namespace pc {

// What a BIOS service made of one call, for the machine that dispatched it.
enum class BiosCall {
  kServed,     // the call was served; the registers hold its answer
  kTone,       // served, and a tone starts (a teletype BEL, the buzzer)
  kUnhandled,  // a function this PC does not provide; nothing changed
};

}  // namespace pc

#endif  // PC_BIOS_CALL_H_
