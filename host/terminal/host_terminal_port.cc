#include "host/terminal/host_terminal_port.h"

#include <fcntl.h>
#include <linux/kd.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace pc {

HostTerminalPort::~HostTerminalPort() {
  if (tty_fd_ >= 0) close(tty_fd_);
}

bool HostTerminalPort::IsTerminal(int fd) { return isatty(fd) == 1; }

TerminalPort::Read HostTerminalPort::ReadInput(uint8_t* buffer, size_t size,
                                               int timeout_ms, size_t* got) {
  *got = 0;
  const int wake = signals_.wake_fd();
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wake, POLLIN, 0}};
  int n = poll(fds, wake >= 0 ? 2 : 1, timeout_ms);
  // The poll was interrupted. The caller looks at the events and calls
  // again.
  if (n < 0) return Read::kEvent;
  if (n == 0) return Read::kTimedOut;
  if (wake >= 0 && fds[1].revents != 0) {
    signals_.DrainWake();
    return Read::kEvent;
  }
  ssize_t r = read(STDIN_FILENO, buffer, size);
  if (r > 0) {
    *got = static_cast<size_t>(r);
    return Read::kBytes;
  }
  if (r < 0 && (errno == EINTR || errno == EAGAIN)) return Read::kEvent;
  return Read::kEnded;
}

bool HostTerminalPort::InputWaiting() {
  int waiting = 0;
  return ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 && waiting > 0;
}

size_t HostTerminalPort::BytesWaiting() {
  int waiting = 0;
  if (ioctl(STDIN_FILENO, FIONREAD, &waiting) != 0 || waiting < 0) return 0;
  return static_cast<size_t>(waiting);
}

bool HostTerminalPort::WriteStream(int fd, std::string_view bytes, int* error) {
  FILE* to = fd == 2 ? stderr : stdout;
  errno = 0;
  bool written =
      std::fwrite(bytes.data(), 1, bytes.size(), to) == bytes.size() &&
      std::fflush(to) == 0 && std::ferror(to) == 0;
  if (!written) *error = errno != 0 ? errno : EIO;
  return written;
}

TerminalPort::Clock::time_point HostTerminalPort::Now() { return Clock::now(); }

void HostTerminalPort::Sleep(int timeout_ms) {
  // A signal handler writes to the wake descriptor, and any signal also
  // cuts the poll short (EINTR).
  const int wake = signals_.wake_fd();
  pollfd fds[1] = {{wake, POLLIN, 0}};
  if (poll(fds, wake >= 0 ? 1 : 0, timeout_ms) > 0) signals_.DrainWake();
}

std::optional<std::string> HostTerminalPort::TerminalType() {
  return Environment("TERM");
}

std::optional<std::string> HostTerminalPort::Environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

bool HostTerminalPort::OpenTerminal() {
  if (opened_) return tty_fd_ >= 0;
  opened_ = true;
  tty_fd_ = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  // Without a controlling terminal, the terminal on standard input is used.
  if (tty_fd_ < 0 && isatty(STDIN_FILENO) == 1) {
    tty_fd_ = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
  }
  return tty_fd_ >= 0;
}

namespace {

// How long a write during HostSignals::Hold waits for a full terminal
// before it checks again for a signal that ends the process.
constexpr int kHeldPollMs = 50;

// Writes bytes to fd while the signals are held. A terminal that does not
// read (such as a frozen ssh session) must not keep a held signal from
// ending the process. The descriptor is therefore made non-blocking for
// the duration of the write, and its flags are restored afterwards, since
// the terminal's open file is shared with the shell. The write is given up
// once such a signal is waiting. The signal then acts at Release, and its
// handler gives the terminal back within its own time limit.
bool WriteWhileHeld(int fd, std::string_view bytes,
                    const HostSignals& signals) {
  const int flags = fcntl(fd, F_GETFL);
  const bool made_nonblocking = flags >= 0 && (flags & O_NONBLOCK) == 0 &&
                                fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
  bool written = true;
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) ||
        signals.EndingSignalPending()) {
      written = false;
      break;
    }
    pollfd out = {fd, POLLOUT, 0};
    poll(&out, 1, kHeldPollMs);
  }
  if (made_nonblocking) fcntl(fd, F_SETFL, flags);
  return written;
}

}  // namespace

bool HostTerminalPort::WriteTerminal(std::string_view bytes) {
  if (tty_fd_ < 0) return false;
  if (signals_.held()) return WriteWhileHeld(tty_fd_, bytes, signals_);
  // When the signals are not held, a signal interrupts the write and its
  // handler ends the process.
  while (!bytes.empty()) {
    ssize_t n = write(tty_fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool HostTerminalPort::WindowSize(int* rows, int* cols) {
  winsize ws{};
  if (tty_fd_ < 0 || ioctl(tty_fd_, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 ||
      ws.ws_col == 0) {
    return false;
  }
  *rows = ws.ws_row;
  *cols = ws.ws_col;
  return true;
}

bool HostTerminalPort::GetModes(termios* modes) {
  return tty_fd_ >= 0 && tcgetattr(tty_fd_, modes) == 0;
}

bool HostTerminalPort::SetModes(const termios& modes) {
  // The modes take effect after the output sent so far, as ncurses sets
  // them.
  return tty_fd_ >= 0 && tcsetattr(tty_fd_, TCSADRAIN, &modes) == 0;
}

bool HostTerminalPort::IsLinuxConsole() {
  // A Linux virtual console answers the keyboard type query, and a
  // pseudo-terminal does not.
  char type = 0;
  return tty_fd_ >= 0 && ioctl(tty_fd_, KDGKBTYPE, &type) == 0;
}

void HostTerminalPort::Arm(const TerminalState& give_back,
                           const TerminalState& take) {
  if (tty_fd_ >= 0) signals_.Arm(tty_fd_, give_back, take);
}

void HostTerminalPort::Disarm() { signals_.Disarm(); }
void HostTerminalPort::Hold() { signals_.Hold(); }
void HostTerminalPort::Release() { signals_.Release(); }
void HostTerminalPort::SetBreakEnds(bool ends) { signals_.SetBreakEnds(ends); }
unsigned HostTerminalPort::TakeEvents() { return signals_.TakeEvents(); }

}  // namespace pc
