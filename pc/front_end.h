#ifndef PC_FRONT_END_H_
#define PC_FRONT_END_H_

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

namespace pc {

class Machine;

// A front end throws PowerOff to stop the program at once by switching the
// emulated machine off. Only the front end throws it, and only the code that
// started the program (pc::RunProgram and the program shells) catches it;
// program logic neither throws nor catches anything. Files left open are
// closed as the stack unwinds.
struct PowerOff {
  int status;          // the exit status that the shell reports
  std::string reason;  // the reason, for standard error or for a test
};

// The outside world of an emulated machine: where its keys come from and
// where its screen, sound and standard streams go. The machine calls these
// from inside the program's BIOS and DOS calls.
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;

  // Called when the program waits for a key (INT 16h AH=00h, INT 21h
  // AH=08h) and the BIOS keyboard buffer is empty. The front end either puts
  // keys into the machine (Machine::PressKey and related methods) or throws
  // PowerOff. It may also return without a key; the machine then calls it
  // again.
  virtual void WaitForKey(Machine& machine) = 0;

  // Called when the program asks whether a key is waiting (INT 16h AH=01h)
  // and the buffer is empty. empty_polls counts the consecutive calls of
  // this kind with no other BIOS or DOS call between them. A program that
  // polls again and again is waiting for a key, and the front end may then
  // block as in WaitForKey.
  virtual void PollKeys(Machine& machine, int empty_polls) = 0;
  // The number of consecutive empty polls that means the program is
  // waiting. A single poll only checks the buffer (as when type-ahead is
  // discarded); a second poll in a row is a wait.
  static constexpr int kPollsThatWait = 2;

  using Clock = std::chrono::steady_clock;
  // Returns the current time for the BIOS clock (INT 1Ah). The default uses
  // the host's clock.
  virtual Clock::time_point Now() { return Clock::now(); }

  // Called when the program pauses without waiting for a key (INT 15h
  // AH=86h), as a program does between two attempts at something that may
  // succeed later. The front end returns after at most microseconds, or
  // earlier once a key is in the buffer. Meanwhile it takes in keys as a
  // single poll does, and it acts on events that concern the screen (a
  // redraw after the run was stopped and continued) and on Ctrl-Break. It
  // never blocks for a key. The default sleeps for the whole time.
  virtual void Idle(Machine& machine, uint32_t microseconds) {
    (void)machine;
    std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
  }

  // Called when the program calls a BIOS or DOS service by a software
  // interrupt, before the machine serves the call. A front end may check its
  // input here without taking anything in, to note when keys arrive while
  // the program is busy. The default does nothing.
  virtual void ServiceCalled() {}

  // Called when the program has called a BIOS or DOS function that the
  // machine does not provide (Machine::unhandled_calls). interrupt is the
  // interrupt number, and ax is AX as the program set it. The machine has
  // changed nothing for the call. The default does nothing; a front end for
  // tests may stop the run.
  virtual void ServiceUnhandled(uint8_t interrupt, uint16_t ax) {
    (void)interrupt;
    (void)ax;
  }

  // Called when a tone starts (from the speaker, the class-3 buzzer, or a
  // BEL written as teletype output). Each call is one beep.
  virtual void Beep() = 0;

  // Writes the bytes that the program writes to DOS standard output
  // (handle 1) or standard error (handle 2). The program does not handle a
  // write that fails on the host: the front end keeps the first failure and
  // reports it when the run ends.
  virtual void WriteStream(int handle, const uint8_t* data, size_t count) = 0;

  // True when standard stream handle (0, 1 or 2) is the user's terminal
  // (the console device) rather than a file or a pipe.
  virtual bool StreamIsConsole(int handle) {
    (void)handle;
    return false;
  }

  // Writes PC characters to standard output or standard error, shown in a
  // PC attribute as the screen would show them. The machine calls this only
  // for a stream for which StreamIsConsole is true. The default writes the
  // characters without the attribute.
  virtual void WriteStreamInAttribute(int handle, const uint8_t* data,
                                      size_t count, uint8_t attribute) {
    (void)attribute;
    WriteStream(handle, data, count);
  }

  // Called after a character has gone through BIOS teletype output (INT 10h
  // AH=0Eh) and the machine has shown it. Front ends that mirror console
  // text use it.
  virtual void Teletype(Machine& machine, uint8_t c) {
    (void)machine;
    (void)c;
  }
};

}  // namespace pc

#endif  // PC_FRONT_END_H_
