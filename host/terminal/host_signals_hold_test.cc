// Tests of the host's signals while they are held for taking or giving
// back the terminal.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>

#include "host/terminal/host_signals.h"
#include "host/terminal/testing/signal_testing.h"

namespace pc {
namespace {

// Signals held during a step act once they are released, after the step.
// A fatal signal gives the terminal back and ends the process, a stop
// gives it back and stops the process, and the continue after it takes
// the terminal again. A give-back of any length is written whole.
TEST(HostSignalsTest, HeldSignalsActAfterTheStepAndGiveBackWhole) {
  const std::string long_text(10000, 'x');
  struct Case {
    int sig;
    std::string give_back;
    std::string want;
  };
  const Case cases[] = {
      {SIGTERM, "restored", "step;restored"},
      {SIGTSTP, "restored", "step;restoredtaken+after;restored"},
      {SIGTERM, long_text + "end", "step;" + long_text + "end"},
  };
  for (const Case& c : cases) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    if (child == 0) {
      setpgid(0, 0);
      close(fds[0]);
      HostSignals scope;
      termios modes{};
      scope.Arm(fds[1], TerminalState{c.give_back, modes},
                TerminalState{"taken", modes});
      scope.Hold();
      raise(c.sig);
      ssize_t ignored = write(fds[1], "step;", 5);
      scope.Release();
      ignored = write(fds[1], "+after;", 7);
      (void)ignored;
      raise(SIGTERM);
      _exit(0);
    }
    close(fds[1]);
    int status = 0;
    if (c.sig == SIGTSTP) {
      ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
      EXPECT_TRUE(WIFSTOPPED(status));
      kill(child, SIGCONT);
    }
    std::string got = testing::ReadAll(fds[0]);
    waitpid(child, &status, 0);
    EXPECT_EQ(got, c.want) << strsignal(c.sig);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  }
}

}  // namespace
}  // namespace pc
