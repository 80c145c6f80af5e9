#ifndef HOST_TERMINAL_HOST_SIGNALS_H_
#define HOST_TERMINAL_HOST_SIGNALS_H_

#include "host/terminal/terminal_port.h"

namespace pc {

// Handles the host's signals for HostTerminalPort, as the port's contract
// in terminal_port.h requires. The handlers write only bytes and set only
// modes that were armed beforehand, and they make only async-signal-safe
// calls.
//
// Every signal whose default action ends the process (SIGHUP, SIGINT,
// SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGUSR1, SIGSEGV,
// SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ,
// SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSYS and the real-time signals)
// restores the armed give-back state, removes the registered temporary
// files and ends the process with the signal's default action. SIGPIPE and
// SIGXFSZ are ignored when the process's own writes raise them, so that
// the write fails with EPIPE or EFBIG; when another process sends them,
// they end the process like the others. SIGTSTP restores the give-back
// state and stops the process, and SIGCONT applies the take state again.
// If a SIGSTOP left the terminal taken, SIGCONT first gives it back. An
// alternate signal stack lets a crash from a stack overflow still give the
// terminal back. A handler never blocks on a terminal that does not read:
// it writes what the terminal accepts within a quarter of a second and
// drops the rest.
//
// Only one instance may exist at a time. Its destructor restores the
// signal handling that was in force before it was made.
class HostSignals {
 public:
  HostSignals();
  HostSignals(const HostSignals&) = delete;
  HostSignals& operator=(const HostSignals&) = delete;
  ~HostSignals();

  // Returns a descriptor that becomes readable when an event is waiting
  // (see TakeEvents). DrainWake empties it before the events are taken.
  int wake_fd() const;
  void DrainWake();

  // Arms the handlers with the states that a signal gives back and takes
  // again. The handlers write the states' bytes to fd.
  void Arm(int fd, const TerminalState& give_back, const TerminalState& take);
  void Disarm();
  // Hold blocks every signal above except the process's own faults, which
  // the kernel would deliver anyway, and Release unblocks them again. Calls
  // nest: only the outermost Release unblocks the signals.
  void Hold();
  void Release();
  // Whether Hold is in force now.
  bool held() const;
  // Whether a signal that ends the process is waiting for Release. This
  // counts the handled signals above, SIGINT and SIGQUIT only while they
  // end the process, and never SIGPIPE and SIGXFSZ, since the process's own
  // writes raise them.
  bool EndingSignalPending() const;
  void SetBreakEnds(bool ends);
  // Returns the events since the last call, as bits of
  // TerminalPort::kResized, kContinued and kBreak.
  unsigned TakeEvents();
};

}  // namespace pc

#endif  // HOST_TERMINAL_HOST_SIGNALS_H_
