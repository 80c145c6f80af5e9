#include "pc/terminal/terminal_signals.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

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

TEST(SignalScopeTest, InterruptBecomesABreakRequestOnlyWhenAsked) {
  std::signal(SIGINT, OwnHandler);
  {
    SignalScope scope;
    EXPECT_NE(HandlerOf(SIGINT), &OwnHandler);
    SignalScope::SetBreakEnds(false);
    EXPECT_FALSE(SignalScope::TakeBreakRequest());
    std::raise(SIGINT);  // does not end the process
    pollfd p{scope.wake_fd(), POLLIN, 0};
    EXPECT_EQ(poll(&p, 1, 1000), 1);
    scope.DrainWake();
    EXPECT_TRUE(SignalScope::TakeBreakRequest());
    EXPECT_FALSE(SignalScope::TakeBreakRequest());
    std::raise(SIGWINCH);
    EXPECT_TRUE(SignalScope::TakeResize());
  }
  // The previous handling is back.
  EXPECT_EQ(HandlerOf(SIGINT), &OwnHandler);
  std::raise(SIGINT);
  EXPECT_EQ(g_own_handler_calls, 1);
  std::signal(SIGINT, SIG_DFL);
}

// In a child: arms the restore bytes on a pipe, then dies of sig. Returns
// what the pipe got and how the child ended.
std::string DieArmed(int sig, bool break_ends, int* status) {
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    SignalScope scope;
    termios modes{};
    SignalScope::Arm(fds[1], modes, "restored", modes, "taken");
    SignalScope::SetBreakEnds(break_ends);
    raise(sig);
    // Still alive: the signal was taken as a break request.
    ssize_t ignored =
        write(fds[1], SignalScope::TakeBreakRequest() ? "break" : "alive", 5);
    (void)ignored;
    _exit(0);
  }
  close(fds[1]);
  std::string got;
  char buf[64];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) got.append(buf, n);
  close(fds[0]);
  waitpid(child, status, 0);
  return got;
}

TEST(SignalScopeTest, FatalSignalsRestoreThenEndWithTheirDefaultAction) {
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

// A stop gives the terminal back and stops; the continue takes it again
// and wakes the front end, also when the stop came as SIGSTOP (the
// terminal still held is given back first, so that nothing is taken
// twice), and at once when the kernel discards the stop (in an orphaned
// process group).
TEST(SignalScopeTest, StopRestoresThenStopsAndContinueTakesAgain) {
  struct Case {
    int sig;
    bool orphaned;
    const char* want;
  };
  const Case kCases[] = {
      {SIGTSTP, false, "restoredtaken+wokenrestored"},
      {SIGSTOP, false, "restoredtaken+wokenrestored"},
      {SIGTSTP, true, "restoredtaken+wokenrestored"},
  };
  for (const Case& c : kCases) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    if (child == 0) {
      // A group of its own: not orphaned, so the kernel delivers SIGTSTP;
      // a session of its own: orphaned.
      if (c.orphaned) {
        setsid();
      } else {
        setpgid(0, 0);
      }
      close(fds[0]);
      SignalScope scope;
      termios modes{};
      SignalScope::Arm(fds[1], modes, "restored", modes, "taken");
      raise(c.sig);
      pollfd p{scope.wake_fd(), POLLIN, 0};
      bool woken = poll(&p, 1, 5000) == 1;
      const char* said =
          woken && SignalScope::TakeContinued() ? "+woken" : "+none";
      ssize_t ignored = write(fds[1], said, 6);
      (void)ignored;
      // Armed again: a fatal signal still restores.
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
    std::string got;
    char buf[64];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) got.append(buf, n);
    close(fds[0]);
    waitpid(child, &status, 0);
    EXPECT_EQ(got, c.want) << c.sig << " orphaned " << c.orphaned;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  }
  // A stop while nothing is armed only stops.
  pid_t child = fork();
  if (child == 0) {
    setpgid(0, 0);
    SignalScope scope;
    raise(SIGTSTP);
    _exit(SignalScope::TakeContinued() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
  EXPECT_TRUE(WIFSTOPPED(status));
  kill(child, SIGCONT);
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(SignalScopeDeathTest, OneScopeAtATime) {
  if (!kAssertions) GTEST_SKIP() << "built without assertions";
  EXPECT_DEATH(
      {
        SignalScope outer;
        SignalScope inner;
      },
      "assertion failed: !g_scope_open");
  // One after the other is allowed.
  { SignalScope first; }
  { SignalScope second; }
}

}  // namespace
}  // namespace pc
