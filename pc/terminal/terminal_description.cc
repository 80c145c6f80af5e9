#include "pc/terminal/terminal_description.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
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

// The environment's LINES and COLUMNS set to a size for a while: ncurses
// takes the window's size from them when its output is no terminal.
class SizeInEnvironment {
 public:
  explicit SizeInEnvironment(const std::optional<std::pair<int, int>>& size) {
    if (!size.has_value()) return;
    Set("LINES", size->first, &lines_);
    Set("COLUMNS", size->second, &columns_);
  }
  SizeInEnvironment(const SizeInEnvironment&) = delete;
  SizeInEnvironment& operator=(const SizeInEnvironment&) = delete;
  ~SizeInEnvironment() {
    Restore("LINES", lines_);
    Restore("COLUMNS", columns_);
  }

 private:
  struct Saved {
    bool changed = false;
    std::optional<std::string> value;
  };
  static void Set(const char* name, int n, Saved* saved) {
    if (const char* old = std::getenv(name)) saved->value = old;
    saved->changed = setenv(name, std::to_string(n).c_str(), 1) == 0;
  }
  static void Restore(const char* name, const Saved& saved) {
    if (!saved.changed) return;
    if (saved.value.has_value()) {
      setenv(name, saved.value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  Saved lines_;
  Saved columns_;
};

}  // namespace

TerminalDescription::TerminalDescription(
    std::optional<std::string> type, std::optional<std::pair<int, int>> size)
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
  {
    SizeInEnvironment window(size);
    screen_ = newterm(type_->c_str(), sink_, sink_);
  }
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
  // What ncurses has to send to start, it sends with the first drawing.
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
  // Looked up in the description once: tigetstr searches the extended
  // names (Ss, Se) one by one, and the renderer asks at every drawing.
  auto known = capabilities_.find(name);
  if (known != capabilities_.end()) return known->second;
  set_term(screen_);
  char* s = tigetstr(const_cast<char*>(name));
  if (s == reinterpret_cast<char*>(-1)) s = nullptr;
  capabilities_.emplace(name, s);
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
  // Read straight into the string: no large buffer whose pages are new.
  int waiting = 0;
  while (ioctl(source_, FIONREAD, &waiting) == 0 && waiting > 0) {
    size_t at = bytes.size();
    bytes.resize(at + static_cast<size_t>(waiting));
    ssize_t n = read(source_, bytes.data() + at, static_cast<size_t>(waiting));
    bytes.resize(at + (n > 0 ? static_cast<size_t>(n) : 0));
    if (n <= 0) break;
  }
  return bytes;
}

}  // namespace pc
