// Times how long a program takes to show its first screen in a
// pseudo-terminal, compared with a plain printf of the same bytes:
//   first_screen_timer RUNS PROGRAM [ARGS...]
// The program runs in an 80x25 pty in the current folder. Its first screen
// is what it writes before its first key wait asks the terminal about the
// kitty keyboard protocol (CSI ? u). Then, RUNS times and taking turns,
// printf writes those bytes into a fresh pty and the program runs in
// another. Each run is timed from the fork until the last byte of the
// screen is read. The tool prints the medians and their difference in
// milliseconds.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* kQuery = "\x1b[?u";

// Runs argv in a fresh 80x25 pty in raw mode, so that printf's bytes come
// through as the program's do. Reads until done(bytes) returns true or
// nothing comes for a second. Returns the seconds from the fork to the last
// read, and stores the bytes in *got.
double RunInPty(const std::vector<std::string>& args, std::string* got,
                bool (*done)(const std::string&, const std::string&),
                const std::string& want) {
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  termios raw{};
  cfmakeraw(&raw);
  std::vector<char*> argv;
  for (const std::string& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  auto start = std::chrono::steady_clock::now();
  int fd = -1;
  pid_t child = forkpty(&fd, nullptr, &raw, &ws);
  if (child < 0) {
    std::perror("forkpty");
    std::exit(2);
  }
  if (child == 0) {
    execvp(argv[0], argv.data());
    _exit(127);
  }
  got->clear();
  auto last = start;
  char buf[65536];
  while (!done(*got, want)) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 1000) <= 0) break;
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    got->append(buf, static_cast<size_t>(n));
    last = std::chrono::steady_clock::now();
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(fd);
  return std::chrono::duration<double>(last - start).count();
}

bool HasQuery(const std::string& got, const std::string&) {
  return got.find(kQuery) != std::string::npos;
}

bool HasScreen(const std::string& got, const std::string& screen) {
  return got.size() >= screen.size();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s RUNS PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  std::vector<std::string> program(argv + 2, argv + argc);
  std::string got;
  RunInPty(program, &got, HasQuery, "");
  size_t query = got.find(kQuery);
  if (query == std::string::npos || query == 0) {
    std::fprintf(stderr, "%s showed no screen before its first key wait\n",
                 program[0].c_str());
    return 1;
  }
  const std::string screen = got.substr(0, query);
  const std::vector<std::string> print = {"printf", "%s", screen};
  std::vector<double> printed, shown;
  for (int i = 0; i < runs; ++i) {
    printed.push_back(RunInPty(print, &got, HasScreen, screen));
    if (got.compare(0, screen.size(), screen) != 0) {
      std::fprintf(stderr, "printf's bytes differ from the screen\n");
      return 1;
    }
    shown.push_back(RunInPty(program, &got, HasScreen, screen));
    if (got.compare(0, screen.size(), screen) != 0) {
      std::fprintf(stderr, "%s showed another first screen\n",
                   program[0].c_str());
      return 1;
    }
  }
  const double p = Median(printed) * 1e3, s = Median(shown) * 1e3;
  std::string name = program[0].substr(program[0].rfind('/') + 1);
  std::printf(
      "%s: printf %.2f ms, first screen %.2f ms, %+.2f ms (%zu bytes)\n",
      name.c_str(), p, s, s - p, screen.size());
  return 0;
}
