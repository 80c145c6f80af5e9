#ifndef PC_TERMINAL_TERMINAL_SIGNALS_H_
#define PC_TERMINAL_TERMINAL_SIGNALS_H_

#include <termios.h>

#include <string_view>

namespace pc {

// The host signals while a program runs on the terminal.
//
// Every signal whose default action ends the process (SIGHUP, SIGINT,
// SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGUSR1, SIGSEGV,
// SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ,
// SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSYS and the real-time signals)
// puts the terminal back (the bytes and modes armed below, written with
// async-signal-safe calls only), removes the registered temporary files
// (pc/temporary_files.h) and then ends the process with the signal's
// default action, so the shell sees the status it would have seen.
// SIGPIPE and SIGXFSZ that the process's own writes raise (a closed pipe,
// the file-size limit) are ignored: the write fails with EPIPE or EFBIG
// and the program goes on; sent by another process they end it like the
// others. SIGINT and SIGQUIT end it only while the emulated program leaves
// the Ctrl-Break vector alone; once it has pointed the vector at a handler
// of its own they become a request for an emulated Ctrl-Break instead,
// which the front end serves at its next key wait or poll. SIGWINCH
// records a resize.
//
// SIGTSTP puts the terminal back the same way and stops the process (the
// signal's default action); SIGCONT takes it again (the modes and bytes
// armed for that; a terminal still held, after SIGSTOP, is given back
// first), records that the screen must be drawn anew and wakes the front
// end. Signals that were ignored when the scope began stay ignored, except
// the faults of the process itself (SIGILL, SIGTRAP, SIGABRT, SIGBUS,
// SIGFPE, SIGSEGV, SIGSYS), which the kernel does not let it ignore.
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
