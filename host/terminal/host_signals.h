#ifndef HOST_TERMINAL_HOST_SIGNALS_H_
#define HOST_TERMINAL_HOST_SIGNALS_H_

#include "host/terminal/terminal_port.h"

namespace pc {

// The host's signals for HostTerminalPort, which keeps its contract
// (terminal_port.h): the handlers write only bytes and set only modes armed
// beforehand, with async-signal-safe calls.
//
// Every signal whose default action ends the process (SIGHUP, SIGINT,
// SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGUSR1, SIGSEGV,
// SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ,
// SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSYS and the real-time signals)
// gives the armed state back, removes the registered temporary files and
// ends the process with the signal's default action. SIGPIPE and SIGXFSZ
// that the process's own writes raise are ignored, so that the write fails
// with EPIPE or EFBIG; sent by another process they end it like the
// others. SIGTSTP gives the armed state back and stops; SIGCONT takes it
// again (giving back first what a SIGSTOP left taken). An alternate stack
// lets a crash from a stack overflow still give the terminal back. A
// handler never blocks on a terminal that does not read: it writes what
// the terminal takes within a quarter of a second and drops the rest.
//
// One at a time; its end brings back the handling that was in force.
class HostSignals {
 public:
  HostSignals();
  HostSignals(const HostSignals&) = delete;
  HostSignals& operator=(const HostSignals&) = delete;
  ~HostSignals();

  // Becomes readable when an event waits (TakeEvents); DrainWake empties
  // it before the events are taken.
  int wake_fd() const;
  void DrainWake();

  // The handlers write to fd.
  void Arm(int fd, const TerminalState& give_back, const TerminalState& take);
  void Disarm();
  // Blocks every signal above but the process's own faults (which the
  // kernel would deliver all the same), and unblocks them again; nested
  // calls count.
  void Hold();
  void Release();
  // Whether Hold is in force now.
  bool held() const;
  // Whether a signal that ends the process (one of the handled ones above,
  // SIGINT and SIGQUIT only while they end it, and SIGPIPE and SIGXFSZ
  // never, since the process's own writes raise them) waits for Release.
  bool EndingSignalPending() const;
  void SetBreakEnds(bool ends);
  // TerminalPort::kResized, kContinued and kBreak.
  unsigned TakeEvents();
};

}  // namespace pc

#endif  // HOST_TERMINAL_HOST_SIGNALS_H_
