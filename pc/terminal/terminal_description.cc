#include "pc/terminal/terminal_description.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <utility>

#include "pc/terminal/terminfo.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
// Last: its capability macros (lines, columns, ...) take common words.
#include <term.h>

namespace pc {
namespace {

// What tputs sends, collected.
std::string* g_collected = nullptr;
int Collect(int c) {
  g_collected->push_back(static_cast<char>(c));
  return c;
}

}  // namespace

TerminalDescription::TerminalDescription(std::optional<std::string> type)
    : type_(std::move(type)) {
  if (!type_.has_value() || type_->empty()) return;
  // ncurses writes into a socket, whose other end the renderer empties
  // after each drawing and hands on: no file, so no file-size limit
  // (ulimit -f) stops it, and room for many whole screens.
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return;
  int room = 1 << 20;
  setsockopt(fds[0], SOL_SOCKET, SO_SNDBUF, &room, sizeof room);
  fcntl(fds[1], F_SETFL, O_NONBLOCK);
  source_ = fds[1];
  sink_ = fdopen(fds[0], "w");
  if (sink_ == nullptr) {
    close(fds[0]);
    return;
  }
  // Its input is never read: keys come from the front end.
  screen_ = newterm(type_->c_str(), sink_, sink_);
  if (screen_ == nullptr) return;
  set_term(screen_);
  fit_ = Capability("cup") != nullptr && Capability("clear") != nullptr
             ? TerminalFit::kUsable
             : TerminalFit::kCannotDraw;
  if (has_colors()) {
    start_color();
    colours_ = COLORS >= 8;
    bright_ = COLORS >= 16 && COLOR_PAIRS > 128;
    // The screen's pair 0, for unset cells, is light grey on black; said
    // before ncurses lets go, or its first drawing clears in the
    // terminal's own colours.
    if (colours_) assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  }
  // ncurses lets go of the terminal it has not touched yet: the renderer's
  // first drawing starts it again, after the session has taken it.
  endwin();
  TakeOutput();
}

TerminalDescription::~TerminalDescription() {
  if (screen_ != nullptr) {
    set_term(screen_);
    delscreen(screen_);
  }
  if (sink_ != nullptr) std::fclose(sink_);
  if (source_ >= 0) close(source_);
}

const char* TerminalDescription::Capability(const char* name) const {
  if (screen_ == nullptr) return nullptr;
  set_term(screen_);
  char* s = tigetstr(const_cast<char*>(name));
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return nullptr;
  return s;
}

std::string TerminalDescription::Bytes(const char* name) const {
  std::string s;
  AppendUnpadded(s, Capability(name));
  return s;
}

std::string TerminalDescription::AsSent(const char* name) const {
  std::string bytes;
  const char* s = Capability(name);
  if (s == nullptr) return bytes;
  g_collected = &bytes;
  tputs(s, 1, Collect);
  g_collected = nullptr;
  return bytes;
}

bool TerminalDescription::ansi() const {
  const char* cup = Capability("cup");
  return cup != nullptr && cup[0] == '\x1b' && cup[1] == '[';
}

int TerminalDescription::rows() const {
  if (screen_ == nullptr) return 24;
  set_term(screen_);
  int n = tigetnum(const_cast<char*>("lines"));
  return n > 0 ? n : 24;
}

int TerminalDescription::cols() const {
  if (screen_ == nullptr) return 80;
  set_term(screen_);
  int n = tigetnum(const_cast<char*>("cols"));
  return n > 0 ? n : 80;
}

struct screen* TerminalDescription::Screen() const {
  if (screen_ != nullptr) set_term(screen_);
  return screen_;
}

std::string TerminalDescription::TakeOutput() {
  std::string bytes;
  if (sink_ == nullptr) return bytes;
  std::fflush(sink_);
  char buf[65536];
  ssize_t n;
  while ((n = read(source_, buf, sizeof buf)) > 0) {
    bytes.append(buf, static_cast<size_t>(n));
  }
  return bytes;
}

}  // namespace pc
