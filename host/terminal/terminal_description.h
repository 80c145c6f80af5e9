#ifndef HOST_TERMINAL_TERMINAL_DESCRIPTION_H_
#define HOST_TERMINAL_TERMINAL_DESCRIPTION_H_

#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/terminal/terminal_family.h"

// ncurses' SCREEN, kept out of this header.
struct screen;

namespace pc {

class TerminalPort;

// Whether the screen can be drawn on a terminal, according to its
// description.
enum class TerminalFit {
  kUnknown,     // There is no description of the type, or TERM is not set.
  kCannotDraw,  // There is no cursor addressing (cup) or clear (clear).
  kUsable,
};

// What the environment says about the terminal: its type, and the settings
// that change how the screen is shown on it.
struct TerminalEnvironment {
  std::optional<std::string> type;       // TERM; nullopt if it is not set.
  bool gnu_screen = false;               // STY is set: inside GNU screen.
  std::optional<std::string> colorterm;  // COLORTERM
  // DOSUTILS_PALETTE. The value "terminal" draws the PC's colours with the
  // terminal's own sixteen colours.
  std::optional<std::string> palette;
  // DOSUTILS_ALTSCREEN. The value "on" says that the terminal has the
  // alternate screen that its description names (for example, GNU screen
  // with altscreen on); "off" says that it has none.
  std::optional<std::string> alternate_screen;

  // Returns the environment that the port reports.
  static TerminalEnvironment Of(TerminalPort& port);
};

// How the PC's sixteen colours reach the terminal.
enum class ColourPalette {
  kTerminal,  // As the terminal's own colours 0..15, in its palette.
  kIndexed,   // As the colours of the 256-colour palette nearest the PC's.
  kDirect,    // As the PC's own values, in direct colour (SGR 38;2).
};

// The terminfo description of one terminal type, read once for the whole
// run. The screen, the stream look, the key decoder and the take and
// give-back sequences all ask it what they need. It is read by starting
// ncurses for the type (newterm) on an output of its own that is not the
// terminal (a socket), so that the screen renderer can draw with the same
// ncurses screen. Nothing that ncurses does reaches the terminal except
// what TakeOutput hands on.
class TerminalDescription {
 public:
  // type is the value of TERM, or nullopt if TERM is not set. size, if
  // given, is the window's size as (rows, columns), for the screen
  // renderer.
  explicit TerminalDescription(
      std::optional<std::string> type,
      std::optional<std::pair<int, int>> size = std::nullopt);
  explicit TerminalDescription(
      const TerminalEnvironment& environment,
      std::optional<std::pair<int, int>> size = std::nullopt);
  TerminalDescription(const TerminalDescription&) = delete;
  TerminalDescription& operator=(const TerminalDescription&) = delete;
  ~TerminalDescription();

  const std::optional<std::string>& type() const { return type_; }
  TerminalFit fit() const { return fit_; }

  // The colour decision, which is made once. colours() is true if the
  // display has colours (at least 8, with strings to set them). bright() is
  // true if bright foregrounds are colours 8 to 15 rather than bold, which
  // needs at least 16 colours and more than 128 pairs.
  bool colours() const { return colours_; }
  bool bright() const { return bright_; }
  // How the colours are drawn. The PC's own values are used where the
  // terminal has direct colour (COLORTERM truecolor or 24bit outside GNU
  // screen, or the description's RGB) or 256 colours, unless the
  // environment asks for the terminal's palette. Otherwise the terminal's
  // sixteen colours are used.
  ColourPalette palette() const { return palette_; }
  // Returns the colour number that ncurses is given for terminal colour
  // ansi (0..15, in ANSI order, as in CellStyle).
  int ColourNumber(int ansi) const;
  // Returns the bytes that set the foreground (or the background) to
  // terminal colour ansi in the palette.
  std::string ColourBytes(bool foreground, int ansi) const;

  const TerminalFamily& family() const { return family_; }
  // Whether the program runs inside GNU screen (STY is set).
  bool gnu_screen() const { return gnu_screen_; }
  // Whether the cursor's colour can be set, and reset to the user's colour
  // (Cs and Cr, OSC 12 and OSC 112). This needs a terminal with colours
  // that draws the cursor in the colour set.
  bool SetsCursorColour() const;

  // Returns a string capability, or nullptr if the description lacks it
  // (or no description was read).
  const char* Capability(const char* name) const;
  // Returns the capability's bytes without padding marks ($<...>), or ""
  // if the description lacks it.
  std::string Bytes(const char* name) const;
  // Returns the capability's bytes as ncurses sends them, padded as
  // ncurses pads them.
  std::string AsSent(const char* name) const;
  // Whether the program gets a separate screen (smcup). The terminal must
  // have one. Inside GNU screen, which ignores smcup unless its altscreen
  // setting is on, the program gets none unless the environment says that
  // it does.
  bool has_alternate_screen() const { return alternate_screen_; }
  // Whether cursor addressing starts with CSI. Such a terminal follows
  // ECMA-48, so it takes any ESC up to a final byte as one sequence.
  bool ansi() const;
  // The size that the description gives, for a terminal that does not
  // report its size.
  int rows() const;
  int cols() const;

  // For the screen renderer. Screen() makes the ncurses screen current and
  // returns it. TakeOutput() returns what the screen has written since the
  // last call, with its colours in the palette's bytes.
  struct screen* Screen() const;
  std::string TakeOutput();

 private:
  std::optional<std::string> type_;
  TerminalFit fit_ = TerminalFit::kUnknown;
  void DecidePalette(const TerminalEnvironment& environment);

  TerminalFamily family_;
  bool colours_ = false;
  bool bright_ = false;
  bool alternate_screen_ = false;
  bool gnu_screen_ = false;
  ColourPalette palette_ = ColourPalette::kTerminal;
  // In direct colour, the bytes that ncurses writes for each colour and the
  // bytes that replace them with the PC's colour.
  std::vector<std::pair<std::string, std::string>> direct_colours_;
  mutable std::map<std::string, const char*, std::less<>> capabilities_;
  FILE* sink_ = nullptr;  // ncurses' output.
  int source_ = -1;       // The descriptor where that output comes out.
  struct screen* screen_ = nullptr;
};

}  // namespace pc

#endif  // HOST_TERMINAL_TERMINAL_DESCRIPTION_H_
