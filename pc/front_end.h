#ifndef PC_FRONT_END_H_
#define PC_FRONT_END_H_

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

namespace pc {

class Machine;

// Thrown by a front end to stop the program at once: the emulated machine is
// switched off. Only the front end throws it and only the code that started
// the program (pc::RunProgram and the program shells) catches it; program
// logic neither throws nor catches anything. Files left open are closed as
// the stack unwinds.
struct PowerOff {
  int status;          // exit status the shell reports
  std::string reason;  // for standard error, or for a test
};

// The outside world of an emulated machine: where its keys come from and
// where its screen, sound and standard streams go. The machine calls these
// from inside the program's BIOS and DOS calls.
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;

  // The program waits for a key (INT 16h AH=00h, INT 21h AH=08h) and the
  // BIOS keyboard buffer is empty. Either put keys into the machine
  // (Machine::PressKey and friends) or throw PowerOff. Returning without a
  // key is allowed: the machine calls again.
  virtual void WaitForKey(Machine& machine) = 0;

  // The program asked whether a key is waiting (INT 16h AH=01h) and the
  // buffer is empty. empty_polls counts such calls in a row with no other
  // BIOS or DOS call between them; a program that polls again and again is
  // waiting for a key, and the front end may then block as in WaitForKey.
  virtual void PollKeys(Machine& machine, int empty_polls) = 0;
  // Empty polls in a row that mean a wait: one alone is a look at the
  // buffer (as when type-ahead is discarded), a second in a row a wait.
  static constexpr int kPollsThatWait = 2;

  using Clock = std::chrono::steady_clock;
  // The time the BIOS clock (INT 1Ah) counts from. This default is the
  // host's.
  virtual Clock::time_point Now() { return Clock::now(); }

  // The program waits a while without waiting for a key (INT 15h AH=86h),
  // as a program does between two tries of something that may succeed
  // later. The front end returns after at most microseconds, or earlier
  // once a key is in the buffer; meanwhile it takes keys as a look does,
  // and acts on what concerns the screen (a redraw after the run was
  // stopped and continued) and on Ctrl-Break. It never blocks for a key.
  // This default sleeps for the time.
  virtual void Idle(Machine& machine, uint32_t microseconds) {
    (void)machine;
    std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
  }

  // The program calls a BIOS or DOS service by a software interrupt, before
  // the machine serves it. A front end may look at its input meanwhile,
  // without taking anything (to note when keys arrive while the program
  // is busy); this default does nothing.
  virtual void ServiceCalled() {}

  // The program called a BIOS or DOS function that the machine does not
  // provide (Machine::unhandled_calls): interrupt, with AX as the program
  // set it. The machine has changed nothing for the call. This default does
  // nothing; a front end for tests may stop the run.
  virtual void ServiceUnhandled(uint8_t interrupt, uint16_t ax) {
    (void)interrupt;
    (void)ax;
  }

  // A tone has started (speaker, class-3 buzzer, or BEL written as
  // teletype output): one beep.
  virtual void Beep() = 0;

  // Bytes the program writes to DOS standard output (handle 1) or standard
  // error (handle 2). A write that fails on the host is not the program's
  // to handle: the front end keeps the first failure and reports it when
  // the run ends.
  virtual void WriteStream(int handle, const uint8_t* data, size_t count) = 0;

  // Whether standard stream handle (0, 1 or 2) is the user's terminal (the
  // console device) rather than a file or a pipe.
  virtual bool StreamIsConsole(int handle) {
    (void)handle;
    return false;
  }

  // PC characters for standard output or error, shown in a PC attribute as
  // the screen would show it. Asked for only on a stream that
  // StreamIsConsole; this default writes them plain.
  virtual void WriteStreamInAttribute(int handle, const uint8_t* data,
                                      size_t count, uint8_t attribute) {
    (void)attribute;
    WriteStream(handle, data, count);
  }

  // A character went through BIOS teletype output (INT 10h AH=0Eh), after
  // the machine has shown it. For front ends that mirror console text.
  virtual void Teletype(Machine& machine, uint8_t c) {
    (void)machine;
    (void)c;
  }
};

}  // namespace pc

#endif  // PC_FRONT_END_H_
