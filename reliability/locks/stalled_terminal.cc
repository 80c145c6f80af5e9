// stalled_terminal SIGNAL PROGRAM [ARG...]: runs PROGRAM on a
// pseudo-terminal that nobody reads, as a frozen ssh session leaves a
// program: its screen fills the terminal's buffer (window changes make it
// draw again and again) until it is stuck writing. Then SIGNAL is sent,
// and the program must end by it within 5 s. Prints how it ended; exits 0
// when it ended by SIGNAL, 1 when it did not (it is killed then), 77 when
// the program never got stuck, which makes the check pointless.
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

// True when the process is blocked in write(2) (its system call as
// /proc tells it, and asleep).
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
  // Window changes until the program is stuck writing its screen.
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
