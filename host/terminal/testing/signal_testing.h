#ifndef HOST_TERMINAL_TESTING_SIGNAL_TESTING_H_
#define HOST_TERMINAL_TESTING_SIGNAL_TESTING_H_

#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

namespace pc::testing {

// Returns every signal whose default action ends the process. The list is
// written out here rather than taken from the code under test, so that a
// signal dropped there fails the tests.
inline std::vector<int> EndingSignals() {
  return {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,       SIGTRAP,
          SIGABRT, SIGBUS,  SIGFPE,    SIGUSR1,      SIGSEGV,
          SIGUSR2, SIGPIPE, SIGALRM,   SIGTERM,      SIGSTKFLT,
          SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF,      SIGIO,
          SIGPWR,  SIGSYS,  SIGRTMIN,  SIGRTMIN + 5, SIGRTMAX};
}

// Reads what a pipe receives until its writers are gone, and closes it.
inline std::string ReadAll(int fd) {
  std::string got;
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) got.append(buf, n);
  close(fd);
  return got;
}

}  // namespace pc::testing

#endif  // HOST_TERMINAL_TESTING_SIGNAL_TESTING_H_
