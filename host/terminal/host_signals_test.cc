#include "host/terminal/host_signals.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/temporary_files.h"

#include "host/terminal/host_terminal_port.h"
#include "host/terminal/testing/signal_testing.h"
#include "pc/assert.h"

namespace pc {
namespace {

volatile sig_atomic_t g_own_handler_calls = 0;
void OwnHandler(int) { g_own_handler_calls = 1; }

sighandler_t HandlerOf(int sig) {
  struct sigaction sa;
  sigaction(sig, nullptr, &sa);
  return sa.sa_handler;
}

TEST(HostSignalsTest, InterruptBecomesABreakRequestOnlyWhenAsked) {
  std::signal(SIGINT, OwnHandler);
  {
    HostSignals scope;
    EXPECT_NE(HandlerOf(SIGINT), &OwnHandler);
    scope.SetBreakEnds(false);
    EXPECT_EQ(scope.TakeEvents(), 0u);
    std::raise(SIGINT);  // This does not end the process.
    pollfd p{scope.wake_fd(), POLLIN, 0};
    EXPECT_EQ(poll(&p, 1, 1000), 1);
    scope.DrainWake();
    EXPECT_EQ(scope.TakeEvents(), TerminalPort::kBreak);
    EXPECT_EQ(scope.TakeEvents(), 0u);
    std::raise(SIGWINCH);
    EXPECT_EQ(scope.TakeEvents(), TerminalPort::kResized);
  }
  // The previous handling is restored.
  EXPECT_EQ(HandlerOf(SIGINT), &OwnHandler);
  std::raise(SIGINT);
  EXPECT_EQ(g_own_handler_calls, 1);
  std::signal(SIGINT, SIG_DFL);
}

// Forks a child that arms the restore bytes on a pipe and then dies of
// sig. Returns what the pipe received and how the child ended.
std::string DieArmed(int sig, bool break_ends, int* status) {
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    HostSignals scope;
    termios modes{};
    scope.Arm(fds[1], TerminalState{"restored", modes},
              TerminalState{"taken", modes});
    scope.SetBreakEnds(break_ends);
    raise(sig);
    // The child is still alive, so the signal was taken as a break request.
    ssize_t ignored = write(
        fds[1], scope.TakeEvents() == TerminalPort::kBreak ? "break" : "alive",
        5);
    (void)ignored;
    _exit(0);
  }
  close(fds[1]);
  std::string got = testing::ReadAll(fds[0]);
  waitpid(child, status, 0);
  return got;
}

TEST(HostSignalsTest, FatalSignalsRestoreThenEndWithTheirDefaultAction) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGABRT}) {
    int status = 0;
    EXPECT_EQ(DieArmed(sig, true, &status), "restored") << sig;
    EXPECT_TRUE(WIFSIGNALED(status)) << sig;
    EXPECT_EQ(WTERMSIG(status), sig);
  }
  // SIGQUIT while the program has its own Ctrl-Break handler.
  int status = 0;
  EXPECT_EQ(DieArmed(SIGQUIT, false, &status), "break");
  EXPECT_TRUE(WIFEXITED(status));
}

// How a child ended that armed the restore bytes on a pipe, registered a
// temporary file, and was then sent signals from outside.
struct Ending {
  // What the pipe received: the restore bytes, or "alive" or "break" after
  // each signal that the child lived through.
  std::string said;
  int status = 0;
  bool file_left = false;
};

// Sends each signal in turn to a child. If ignored_before is set, the
// child ignores the first signal before the scope begins. After each
// signal, a byte on a pipe makes the child report its state. A pending
// signal is acted on before the byte is read, and an ignored one is
// dropped when it is sent, so each answer follows its signal.
Ending SendToArmed(const std::vector<int>& sigs, bool ignored_before,
                   bool break_ends) {
  Ending ending;
  std::string path = ::testing::TempDir() + "signal_scope_test." +
                     std::to_string(getpid()) + ".tmp";
  if (std::FILE* f = std::fopen(path.c_str(), "w")) std::fclose(f);
  int out[2], ping[2], ready[2];
  if (pipe(out) != 0 || pipe(ping) != 0 || pipe(ready) != 0) return ending;
  pid_t child = fork();
  if (child == 0) {
    close(out[0]);
    close(ping[1]);
    close(ready[0]);
    rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    if (ignored_before) std::signal(sigs[0], SIG_IGN);
    HostSignals scope;
    termios modes{};
    scope.Arm(out[1], TerminalState{"restored", modes},
              TerminalState{"taken", modes});
    scope.SetBreakEnds(break_ends);
    RegisterTemporaryFile(path);
    for (;;) {
      ssize_t ignored = write(ready[1], "r", 1);
      char c;
      ssize_t n;
      while ((n = read(ping[0], &c, 1)) < 0 && errno == EINTR) {
      }
      if (n <= 0) _exit(0);
      const char* word =
          scope.TakeEvents() == TerminalPort::kBreak ? "break" : "alive";
      ignored = write(out[1], word, 5);
      (void)ignored;
    }
  }
  close(out[1]);
  close(ping[0]);
  close(ready[1]);
  // A ping to a child that has just died must not end the test.
  sighandler_t previous_pipe = std::signal(SIGPIPE, SIG_IGN);
  char r;
  for (int sig : sigs) {
    if (read(ready[0], &r, 1) != 1) break;
    kill(child, sig);
    if (write(ping[1], "p", 1) != 1) break;
  }
  close(ping[1]);
  std::signal(SIGPIPE, previous_pipe);
  ending.said = testing::ReadAll(out[0]);
  close(ready[0]);
  waitpid(child, &ending.status, 0);
  ending.file_left = access(path.c_str(), F_OK) == 0;
  unlink(path.c_str());
  return ending;
}

TEST(HostSignalsTest, EveryEndingSignalRestoresRemovesTemporariesAndEnds) {
  for (int sig : testing::EndingSignals()) {
    Ending e = SendToArmed({sig}, false, true);
    EXPECT_EQ(e.said, "restored") << strsignal(sig);
    EXPECT_TRUE(WIFSIGNALED(e.status) && WTERMSIG(e.status) == sig)
        << strsignal(sig) << ": status " << e.status;
    EXPECT_FALSE(e.file_left) << strsignal(sig);
  }
}

TEST(HostSignalsTest, IgnoredSignalsStayIgnoredExceptFaults) {
  struct Case {
    int sig;
    bool ignored_before;
    bool break_ends;
    const char* said;
    int ended_by;  // 0 if the child lived through both signals.
  };
  const Case cases[] = {
      {SIGUSR1, true, true, "alivealive", 0},
      {SIGHUP, true, true, "alivealive", 0},
      {SIGPIPE, true, true, "alivealive", 0},
      {SIGXFSZ, true, true, "alivealive", 0},
      // The kernel does not let a process ignore its own faults.
      {SIGSEGV, true, true, "restored", SIGSEGV},
      {SIGBUS, true, true, "restored", SIGBUS},
      {SIGFPE, true, true, "restored", SIGFPE},
      {SIGILL, true, true, "restored", SIGILL},
      // With the program's own Ctrl-Break handler, each signal is a break
      // request.
      {SIGINT, false, false, "breakbreak", 0},
      {SIGQUIT, false, false, "breakbreak", 0},
  };
  for (const Case& c : cases) {
    Ending e = SendToArmed({c.sig, c.sig}, c.ignored_before, c.break_ends);
    EXPECT_EQ(e.said, c.said) << strsignal(c.sig);
    if (c.ended_by == 0) {
      EXPECT_TRUE(WIFEXITED(e.status) && WEXITSTATUS(e.status) == 0)
          << strsignal(c.sig) << ": status " << e.status;
    } else {
      EXPECT_TRUE(WIFSIGNALED(e.status) && WTERMSIG(e.status) == c.ended_by)
          << strsignal(c.sig) << ": status " << e.status;
    }
    EXPECT_EQ(e.file_left, c.ended_by == 0) << strsignal(c.sig);
  }
}

// The process's own write to a closed pipe, or past the file-size limit,
// fails with EPIPE or EFBIG, and the process keeps running with the
// terminal.
TEST(HostSignalsTest, OwnWritesGetErrorsInsteadOfSignals) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    HostSignals scope;
    termios modes{};
    scope.Arm(fds[1], TerminalState{"restored", modes},
              TerminalState{"taken", modes});
    std::string said;
    int closed[2];
    if (pipe(closed) == 0) {
      close(closed[0]);
      errno = 0;
      said += write(closed[1], "x", 1) < 0 && errno == EPIPE ? "EPIPE " : "? ";
    }
    std::string path = ::testing::TempDir() + "signal_scope_test." +
                       std::to_string(getpid()) + ".big";
    int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    rlimit small{4, 4};
    setrlimit(RLIMIT_FSIZE, &small);
    // The file takes bytes up to the limit, then nothing more.
    ssize_t first = write(file, "12345678", 8);
    errno = 0;
    ssize_t second = write(file, "9", 1);
    said += std::to_string(first) + " ";
    said += second < 0 && errno == EFBIG ? "EFBIG" : "?";
    unlink(path.c_str());
    ssize_t ignored = write(fds[1], said.data(), said.size());
    (void)ignored;
    _exit(0);
  }
  close(fds[1]);
  std::string got = testing::ReadAll(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(got, "EPIPE 4 EFBIG");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// A stop gives the terminal back and stops the process. The continue takes
// the terminal again and wakes the front end. This also happens when the
// stop came as SIGSTOP, where the terminal that is still taken is given
// back first so that nothing is taken twice. When the kernel discards the
// stop (in an orphaned process group), it happens at once.
TEST(HostSignalsTest, StopRestoresThenStopsAndContinueTakesAgain) {
  struct Case {
    int sig;
    bool orphaned;
    const char* want;
  };
  const Case cases[] = {
      {SIGTSTP, false, "restoredtaken+wokenrestored"},
      {SIGSTOP, false, "restoredtaken+wokenrestored"},
      {SIGTSTP, true, "restoredtaken+wokenrestored"},
  };
  for (const Case& c : cases) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    if (child == 0) {
      // In a process group of its own, the child is not orphaned, so the
      // kernel delivers SIGTSTP. In a session of its own, it is orphaned.
      if (c.orphaned) {
        setsid();
      } else {
        setpgid(0, 0);
      }
      close(fds[0]);
      HostSignals scope;
      termios modes{};
      scope.Arm(fds[1], TerminalState{"restored", modes},
                TerminalState{"taken", modes});
      raise(c.sig);
      pollfd p{scope.wake_fd(), POLLIN, 0};
      bool woken = poll(&p, 1, 5000) == 1;
      const char* said = woken && scope.TakeEvents() == TerminalPort::kContinued
                             ? "+woken"
                             : "+none";
      ssize_t ignored = write(fds[1], said, 6);
      (void)ignored;
      // The port is armed again, so a fatal signal still restores.
      raise(SIGTERM);
      _exit(0);
    }
    close(fds[1]);
    int status = 0;
    if (!c.orphaned) {
      ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
      ASSERT_TRUE(WIFSTOPPED(status));
      EXPECT_EQ(WSTOPSIG(status), c.sig);
      kill(child, SIGCONT);
    }
    std::string got = testing::ReadAll(fds[0]);
    waitpid(child, &status, 0);
    EXPECT_EQ(got, c.want) << c.sig << " orphaned " << c.orphaned;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  }
  // A stop while nothing is armed only stops the process.
  pid_t child = fork();
  if (child == 0) {
    setpgid(0, 0);
    HostSignals scope;
    raise(SIGTSTP);
    _exit(scope.TakeEvents() != 0 ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
  EXPECT_TRUE(WIFSTOPPED(status));
  kill(child, SIGCONT);
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(HostSignalsDeathTest, OneScopeAtATime) {
  if (!kAssertions) GTEST_SKIP() << "built without assertions";
  EXPECT_DEATH(
      {
        HostSignals outer;
        HostSignals inner;
      },
      "assertion failed: !g_scope_open");
  // One scope after the other is allowed.
  { HostSignals first; }
  { HostSignals second; }
}

}  // namespace
}  // namespace pc

namespace pc {
namespace {

// Returns how a child ended, or -1 if it had not ended within 5 s, in
// which case it is killed.
int EndWithin5s(pid_t child) {
  for (int i = 0; i < 500; ++i) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) return status;
    usleep(10000);
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  return -1;
}

// A terminal that does not read, such as a frozen ssh session, is played
// here by a pseudo-terminal whose other end nobody reads and whose buffer
// is full. The handlers' give-back and take cannot block on it, so an
// ending signal still ends the process, and after a stop and a continue
// the process still goes on.
TEST(HostSignalsTest, ATerminalThatDoesNotReadBlocksNoSignal) {
  for (bool stop_first : {false, true}) {
    SCOPED_TRACE(stop_first ? "stopped and continued, then SIGTERM"
                            : "SIGTERM");
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string slave_name = ptsname(master);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
      // The child is in a process group of its own, and its parent is in
      // another group of the same session. The group is never orphaned, so
      // SIGTSTP stops it.
      setpgid(0, 0);
      close(ready[0]);
      const int slave = open(slave_name.c_str(), O_RDWR | O_NOCTTY);
      if (slave < 0) _exit(10);
      termios modes;
      tcgetattr(slave, &modes);
      cfmakeraw(&modes);
      tcsetattr(slave, TCSANOW, &modes);
      // Fills the terminal up, so that nothing more goes in until the other
      // end reads.
      const int flags = fcntl(slave, F_GETFL);
      fcntl(slave, F_SETFL, flags | O_NONBLOCK);
      const std::string chunk(4096, 'x');
      while (write(slave, chunk.data(), chunk.size()) > 0) {
      }
      fcntl(slave, F_SETFL, flags);
      HostSignals scope;
      scope.Arm(slave, TerminalState{std::string(8192, 'g'), modes},
                TerminalState{std::string(8192, 't'), modes});
      if (write(ready[1], "r", 1) != 1) _exit(11);
      if (stop_first) raise(SIGTSTP);  // Continued from outside.
      raise(SIGTERM);
      _exit(12);  // SIGTERM did not end the child.
    }
    close(ready[1]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    if (stop_first) {
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
      ASSERT_TRUE(WIFSTOPPED(status));
      kill(child, SIGCONT);
    }
    const int status = EndWithin5s(child);
    close(master);
    ASSERT_NE(status, -1) << "the child blocked";
    EXPECT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
  }
}

// The same terminal during a step that holds the signals (the take, or the
// give-back at the end). The step's write waits for the terminal only
// until an ending signal arrives, which then acts at Release.
TEST(HostSignalsTest, AHeldWriteToATerminalThatDoesNotReadEndsWithASignal) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string slave_name = ptsname(master);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(ready[0]);
    // The child has a session of its own, whose controlling terminal is the
    // slave.
    if (setsid() < 0) _exit(10);
    const int slave = open(slave_name.c_str(), O_RDWR);
    if (slave < 0) _exit(11);
    HostTerminalPort port;
    if (!port.OpenTerminal()) _exit(12);
    port.Hold();
    if (write(ready[1], "r", 1) != 1) _exit(13);
    // This is more than the terminal accepts while nobody reads it.
    const bool written = port.WriteTerminal(std::string(1 << 20, 'x'));
    port.Release();
    _exit(written ? 14 : 15);  // SIGTERM did not end the child.
  }
  close(ready[1]);
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  close(ready[0]);
  kill(child, SIGTERM);
  const int status = EndWithin5s(child);
  close(master);
  ASSERT_NE(status, -1) << "the child blocked";
  EXPECT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

}  // namespace
}  // namespace pc
