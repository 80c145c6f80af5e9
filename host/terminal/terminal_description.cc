#include "host/terminal/terminal_description.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>

#include "host/terminal/pc_palette.h"
#include "host/terminal/terminal_port.h"
#include "host/terminal/terminfo.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
// This header comes last, since its capability macros (lines, columns and
// so on) take common words.
#include <term.h>

namespace pc {
namespace {

// Collects what tputs sends.
std::string* g_collected = nullptr;
int Collect(int c) {
  g_collected->push_back(static_cast<char>(c));
  return c;
}

// Sets the environment that ncurses sees while it reads the description.
// LINES and COLUMNS are set to the window's size, since ncurses takes the
// size from them when its output is not a terminal. NO_COLOR is unset, so
// that the colour decision is the front end's alone: the screen is the
// PC's, in the PC's colours.
class NcursesEnvironment {
 public:
  explicit NcursesEnvironment(const std::optional<std::pair<int, int>>& size) {
    if (size.has_value()) {
      Set("LINES", std::to_string(size->first), &lines_);
      Set("COLUMNS", std::to_string(size->second), &columns_);
    }
    Unset("NO_COLOR", &no_color_);
  }
  NcursesEnvironment(const NcursesEnvironment&) = delete;
  NcursesEnvironment& operator=(const NcursesEnvironment&) = delete;
  ~NcursesEnvironment() {
    Restore("LINES", lines_);
    Restore("COLUMNS", columns_);
    Restore("NO_COLOR", no_color_);
  }

 private:
  struct Saved {
    bool changed = false;
    std::optional<std::string> value;
  };
  static void Set(const char* name, const std::string& value, Saved* saved) {
    if (const char* old = std::getenv(name)) saved->value = old;
    saved->changed = setenv(name, value.c_str(), 1) == 0;
  }
  static void Unset(const char* name, Saved* saved) {
    const char* old = std::getenv(name);
    if (old == nullptr) return;
    saved->value = old;
    saved->changed = unsetenv(name) == 0;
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
  Saved no_color_;
};

TerminalEnvironment EnvironmentOfType(std::optional<std::string> type) {
  TerminalEnvironment environment;
  environment.type = std::move(type);
  return environment;
}

// Returns whether the description says that the terminal has direct
// colour: RGB as a flag or a number, or a colour count that only direct
// colour gives.
bool DescribesDirectColour() {
  return tigetflag(const_cast<char*>("RGB")) > 0 ||
         tigetnum(const_cast<char*>("RGB")) > 0 || COLORS >= (1 << 24);
}

}  // namespace

TerminalEnvironment TerminalEnvironment::Of(TerminalPort& port) {
  TerminalEnvironment environment;
  environment.type = port.TerminalType();
  environment.gnu_screen = port.Environment("STY").has_value();
  environment.colorterm = port.Environment("COLORTERM");
  environment.palette = port.Environment("DOSUTILS_PALETTE");
  environment.alternate_screen = port.Environment("DOSUTILS_ALTSCREEN");
  return environment;
}

TerminalDescription::TerminalDescription(
    std::optional<std::string> type, std::optional<std::pair<int, int>> size)
    : TerminalDescription(EnvironmentOfType(std::move(type)), size) {}

TerminalDescription::TerminalDescription(
    const TerminalEnvironment& environment,
    std::optional<std::pair<int, int>> size)
    : type_(environment.type) {
  if (!type_.has_value() || type_->empty()) return;
  family_ = FamilyOf(*type_);
  gnu_screen_ = environment.gnu_screen;
  // ncurses writes into a socket. The renderer empties its other end after
  // each drawing and hands the bytes on. A socket is not a file, so no
  // file-size limit (ulimit -f) stops it, and it has room for many whole
  // screens.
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
  // ncurses' input is never read, since keys come from the front end.
  {
    NcursesEnvironment window(size);
    screen_ = newterm(type_->c_str(), sink_, sink_);
  }
  if (screen_ == nullptr) return;
  set_term(screen_);
  fit_ = Capability("cup") != nullptr && Capability("clear") != nullptr
             ? TerminalFit::kUsable
             : TerminalFit::kCannotDraw;
  const std::optional<std::string>& alternate = environment.alternate_screen;
  alternate_screen_ =
      Capability("smcup") != nullptr &&
      (alternate == "on" || (alternate != "off" && !environment.gnu_screen));
  if (has_colors()) {
    start_color();
    colours_ = COLORS >= 8;
    bright_ = COLORS >= 16 && COLOR_PAIRS > 128;
    if (colours_) DecidePalette(environment);
    // The screen's pair 0, for unset cells, is light grey on black. This
    // must be set before ncurses lets go of the screen, or its first
    // drawing clears the screen in the terminal's own colours.
    if (colours_) {
      assume_default_colors(ColourNumber(COLOR_WHITE),
                            ColourNumber(COLOR_BLACK));
    }
  }
  // What ncurses has to send to start the screen, it sends with the first
  // drawing.
}

void TerminalDescription::DecidePalette(
    const TerminalEnvironment& environment) {
  const std::optional<std::string>& colorterm = environment.colorterm;
  if (environment.palette == "terminal") return;
  // GNU screen passes COLORTERM on from the terminal around it, but it does
  // not pass on direct colour.
  if ((!environment.gnu_screen &&
       (colorterm == "truecolor" || colorterm == "24bit")) ||
      DescribesDirectColour()) {
    palette_ = ColourPalette::kDirect;
  } else if (COLORS >= 256) {
    palette_ = ColourPalette::kIndexed;
  } else {
    return;
  }
  if (palette_ != ColourPalette::kDirect) return;
  // ncurses sets the colours with the description's strings. In direct
  // colour, its bytes for each colour number are replaced by the PC's value
  // (see TakeOutput).
  const char* setaf = Capability("setaf");
  const char* setab = Capability("setab");
  if (setaf == nullptr || setab == nullptr) {
    palette_ = ColourPalette::kTerminal;
    return;
  }
  for (int ansi = 0; ansi < (bright_ ? 16 : 8); ++ansi) {
    for (bool foreground : {true, false}) {
      std::string from;
      AppendUnpadded(from,
                     tiparm(foreground ? setaf : setab, ColourNumber(ansi)));
      direct_colours_.emplace_back(from, ColourBytes(foreground, ansi));
    }
  }
}

bool TerminalDescription::SetsCursorColour() const {
  return colours_ && !family_.cursor_in_default_colours &&
         Capability("Cs") != nullptr && Capability("Cr") != nullptr;
}

int TerminalDescription::ColourNumber(int ansi) const {
  if (palette_ == ColourPalette::kTerminal) return ansi;
  // In direct colour on a description with fewer colours, ncurses' own
  // numbers are used, since their bytes are replaced.
  if (palette_ == ColourPalette::kDirect && COLORS < 256) return ansi;
  return NearestIndexedColour(PcColourRgb(PcColourOfAnsi(ansi)));
}

std::string TerminalDescription::ColourBytes(bool foreground, int ansi) const {
  if (palette_ == ColourPalette::kDirect) {
    const Rgb rgb = PcColourRgb(PcColourOfAnsi(ansi));
    return std::string(foreground ? "\x1b[38;2;" : "\x1b[48;2;") +
           std::to_string(rgb.r) + ";" + std::to_string(rgb.g) + ";" +
           std::to_string(rgb.b) + "m";
  }
  std::string bytes;
  if (const char* s = Capability(foreground ? "setaf" : "setab")) {
    AppendUnpadded(bytes, tiparm(s, ColourNumber(ansi)));
  }
  return bytes;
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
  // Each capability is looked up in the description once, since tigetstr
  // searches the extended names (Ss, Se) one by one and the renderer asks
  // at every drawing.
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
  // Reads straight into the string, so that no large buffer with new pages
  // is needed.
  int waiting = 0;
  while (ioctl(source_, FIONREAD, &waiting) == 0 && waiting > 0) {
    size_t at = bytes.size();
    bytes.resize(at + static_cast<size_t>(waiting));
    ssize_t n = read(source_, bytes.data() + at, static_cast<size_t>(waiting));
    bytes.resize(at + (n > 0 ? static_cast<size_t>(n) : 0));
    if (n <= 0) break;
  }
  if (direct_colours_.empty()) return bytes;
  // Every colour that ncurses sets is a whole sequence of its own, so it is
  // replaced where it starts.
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (size_t i = 0; i < bytes.size();) {
    bool replaced = false;
    if (bytes[i] == '\x1b') {
      for (const auto& [from, to] : direct_colours_) {
        if (bytes.compare(i, from.size(), from) == 0) {
          out += to;
          i += from.size();
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) out.push_back(bytes[i++]);
  }
  return out;
}

}  // namespace pc
