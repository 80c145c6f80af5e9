// stalled_terminal SIGNAL PROGRAM [ARG...]
//
// Runs PROGRAM on a pseudo-terminal that nobody reads, which is the state
// that a frozen ssh session leaves a program in. Window changes make the
// program draw its screen again and again, until the output fills the
// terminal's buffer and the program is stuck writing. The tool then sends
// SIGNAL, and the program must end by that signal within 5 s. The tool
// prints how the program ended. It exits with 0 when the program ended by
// SIGNAL, and with 1 when it did not; the program is then killed. It exits
// with 77 when the program never got stuck, because the check is then
// pointless.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Returns true when the process is blocked in write(2): /proc shows write
// as its current system call, and the process is asleep.
bool StuckWriting(pid_t pid) {
  std::ifstream syscall("/proc/" + std::to_string(pid) + "/syscall");
  long number = -1;
  if (!(syscall >> number) || number != SYS_write) return false;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() &&
         line[close + 2] == 'S';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: stalled_terminal SIGNAL PROGRAM [ARG...]\n");
    return 2;
  }
  const int sig = std::atoi(argv[1]);
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    std::perror("stalled_terminal: pseudo-terminal");
    return 2;
  }
  const std::string slave_name = ptsname(master);
  winsize size = {25, 80, 0, 0};
  ioctl(master, TIOCSWINSZ, &size);
  const pid_t child = fork();
  if (child == 0) {
    setsid();
    const int slave = open(slave_name.c_str(), O_RDWR);
    if (slave < 0) _exit(126);
    ioctl(slave, TIOCSCTTY, 0);
    for (int fd = 0; fd <= 2; ++fd) dup2(slave, fd);
    if (slave > 2) close(slave);
    close(master);
    execv(argv[2], argv + 2);
    _exit(127);
  }
  // Change the window size until the program is stuck writing its screen.
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  bool stuck = false;
  for (int i = 0; Clock::now() < deadline && !stuck; ++i) {
    size.ws_row = static_cast<unsigned short>(25 + i % 2);
    ioctl(master, TIOCSWINSZ, &size);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    stuck = StuckWriting(child);
  }
  if (!stuck) {
    std::printf("the program never got stuck writing\n");
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return 77;
  }
  const auto sent = Clock::now();
  kill(child, sig);
  int status = 0;
  while (Clock::now() < sent + std::chrono::seconds(5)) {
    if (waitpid(child, &status, WNOHANG) == child) {
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
          Clock::now() - sent);
      if (WIFSIGNALED(status) && WTERMSIG(status) == sig) {
        std::printf("ended by signal %d after %lld ms\n", sig,
                    static_cast<long long>(ms.count()));
        return 0;
      }
      std::printf("ended otherwise (status %d)\n", status);
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::printf("still running 5 s after signal %d\n", sig);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  return 1;
}
