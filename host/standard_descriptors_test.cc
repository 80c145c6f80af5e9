#include "host/standard_descriptors.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace pc {
namespace {

// Starts a child process in which the descriptors of closed_mask (bit n
// stands for descriptor n) are closed and the others are the writing end of
// one pipe. The child fills the closed descriptors, then opens a file and
// writes "ok" to standard output and standard error. Returns what the pipe
// received and the child's exit status. The status is 0 when every check in
// the child held: a write to a filled descriptor fails with EBADF, as it
// would on the closed one, and a write to an open descriptor works.
std::pair<std::string, int> RunChild(int closed_mask) {
  int out[2];
  EXPECT_EQ(pipe(out), 0);
  pid_t pid = fork();
  if (pid == 0) {
    for (int fd = 0; fd <= 2; ++fd) {
      if (closed_mask & (1 << fd)) {
        close(fd);
      } else {
        dup2(out[1], fd);
      }
    }
    close(out[0]);
    close(out[1]);
    if (!OpenClosedStandardDescriptors()) _exit(10);
    int file = open("/dev/zero", O_RDONLY);
    if (file <= 2) _exit(11);
    char c;
    // A filled stdin reads as empty input.
    if ((closed_mask & 1) && read(0, &c, 1) != 0) _exit(12);
    for (int fd = 1; fd <= 2; ++fd) {
      const bool closed = (closed_mask & (1 << fd)) != 0;
      const ssize_t wrote = write(fd, "ok", 2);
      if (closed && (wrote != -1 || errno != EBADF)) _exit(13);
      if (!closed && wrote != 2) _exit(14);
    }
    _exit(0);
  }
  close(out[1]);
  std::string got;
  char buf[64];
  ssize_t n;
  while ((n = read(out[0], buf, sizeof buf)) > 0) got.append(buf, n);
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return {got, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(StandardDescriptorsTest, ClosedOnesAreFilledAndStillRefuseWrites) {
  for (int mask = 0; mask < 8; ++mask) {
    auto [got, status] = RunChild(mask);
    EXPECT_EQ(status, 0) << "closed mask " << mask;
    // Only the descriptors among 1 and 2 that stayed open reach the pipe.
    int open_writers = ((mask & 2) ? 0 : 1) + ((mask & 4) ? 0 : 1);
    std::string want;
    for (int i = 0; i < open_writers; ++i) want += "ok";
    EXPECT_EQ(got, want) << "closed mask " << mask;
  }
}

}  // namespace
}  // namespace pc
