#ifndef PC_TERMINAL_TERMINAL_SIGNALS_H_
#define PC_TERMINAL_TERMINAL_SIGNALS_H_

#include <termios.h>

#include <string_view>

namespace pc {

// The host signals while a program runs on the terminal.
//
// SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV and SIGABRT put the terminal
// back (the bytes and modes armed below, written with async-signal-safe
// calls only) and then end the process with the signal's default action.
// SIGINT and SIGQUIT do so only while the emulated program leaves the
// Ctrl-Break vector alone; once it has pointed the vector at a handler of
// its own they become a request for an emulated Ctrl-Break instead, which
// the front end serves at its next key wait or poll. SIGWINCH records a
// resize.
//
// SIGTSTP puts the terminal back the same way and stops the process (the
// signal's default action); SIGCONT takes it again (the modes and bytes
// armed for that; a terminal still held, after SIGSTOP, is given back
// first), records that the screen must be drawn anew and wakes the front
// end. Signals that were ignored when the scope began stay
// ignored.
//
// One scope at a time; its end brings back the signal handling that was
// in force before it.
class SignalScope {
 public:
  SignalScope();
  SignalScope(const SignalScope&) = delete;
  SignalScope& operator=(const SignalScope&) = delete;
  ~SignalScope();

  // Becomes readable when a signal needs the front end's attention.
  int wake_fd() const;
  void DrainWake();

  // While armed, a fatal signal or a stop writes restore_bytes to fd and
  // sets restore_modes; a continue after that sets take_modes and writes
  // take_bytes.
  static void Arm(int fd, const termios& restore_modes,
                  std::string_view restore_bytes, const termios& take_modes,
                  std::string_view take_bytes);
  static void Disarm();
  // Whether SIGINT and SIGQUIT end the program (true) or request an
  // emulated Ctrl-Break (false).
  static void SetBreakEnds(bool ends);
  static bool TakeBreakRequest();
  static bool TakeResize();
  // The terminal was taken again after a stop (or after SIGCONT alone).
  static bool TakeContinued();
};

}  // namespace pc

#endif  // PC_TERMINAL_TERMINAL_SIGNALS_H_
