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

// Whether the screen can be drawn on a terminal, by its description.
enum class TerminalFit {
  kUnknown,     // no description of the type (or TERM not set)
  kCannotDraw,  // no cursor addressing (cup) or no screen clear (clear)
  kUsable,
};

// What the environment says of the terminal: its type, and the settings
// that change how the screen is shown on it.
struct TerminalEnvironment {
  std::optional<std::string> type;       // TERM; nullopt when it is not set
  bool gnu_screen = false;               // STY is set: inside GNU screen
  std::optional<std::string> colorterm;  // COLORTERM
  // DOSUTILS_PALETTE: "terminal" draws the PC's colours with the
  // terminal's own sixteen.
  std::optional<std::string> palette;
  // DOSUTILS_ALTSCREEN: "on" says that the terminal has the alternate
  // screen its description names (GNU screen's altscreen is on), "off"
  // that it has none.
  std::optional<std::string> alternate_screen;

  // The port's environment.
  static TerminalEnvironment Of(TerminalPort& port);
};

// How the PC's sixteen colours reach the terminal.
enum class ColourPalette {
  kTerminal,  // as the terminal's own colours 0..15, in its palette
  kIndexed,   // as the 256-colour palette's colours nearest the PC's
  kDirect,    // as the PC's own values, in direct colour (SGR 38;2)
};

// The terminfo description of one terminal type, read once for the whole
// run: what the screen, the stream look, the key decoder and the take and
// give-back sequences all ask of it. It is read by starting ncurses for the
// type (newterm), on an output of its own that is not the terminal (a
// socket), so that the screen renderer draws with the same ncurses screen;
// nothing ncurses does reaches the terminal but what TakeOutput hands on.
class TerminalDescription {
 public:
  // type: the value of TERM; nullopt when TERM is not set. size, when
  // given, is the window's (rows, columns), for the screen renderer.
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

  // The colour decision, made once: the display has colours (at least 8,
  // with strings to set them), and bright foregrounds are colours 8 to 15
  // (at least 16 colours and more than 128 pairs) rather than bold.
  bool colours() const { return colours_; }
  bool bright() const { return bright_; }
  // How the colours are drawn: with the PC's own values where the terminal
  // has direct colour (COLORTERM truecolor or 24bit, outside GNU screen, or
  // the description's RGB) or 256 colours, unless the environment asks for
  // the terminal's palette; with the terminal's sixteen otherwise.
  ColourPalette palette() const { return palette_; }
  // The colour number that ncurses is given for terminal colour ansi
  // (0..15, ANSI order, as CellStyle has it).
  int ColourNumber(int ansi) const;
  // The bytes that set the foreground (or background) to terminal colour
  // ansi in the palette.
  std::string ColourBytes(bool foreground, int ansi) const;

  const TerminalFamily& family() const { return family_; }
  // Inside GNU screen (STY).
  bool gnu_screen() const { return gnu_screen_; }
  // The cursor's colour can be set and reset to the user's (Cs and Cr,
  // OSC 12 and OSC 112), on a terminal with colours that draws the cursor
  // in that colour.
  bool SetsCursorColour() const;

  // A string capability, nullptr when the description lacks it (or none
  // was read).
  const char* Capability(const char* name) const;
  // Its bytes without padding marks ($<...>), "" when it lacks it.
  std::string Bytes(const char* name) const;
  // Its bytes as ncurses sends them (padding as ncurses pads).
  std::string AsSent(const char* name) const;
  // A separate screen for the program (smcup), where the terminal has it:
  // not inside GNU screen, which ignores it unless its altscreen is on,
  // unless the environment says it is.
  bool has_alternate_screen() const { return alternate_screen_; }
  // Cursor addressing starts with CSI: an ECMA-48 terminal, which takes
  // any ESC and final byte as one sequence.
  bool ansi() const;
  // The size the description gives, for a terminal that tells none.
  int rows() const;
  int cols() const;

  // For the screen renderer: the ncurses screen, made current, and what
  // it has written since the last call, its colours in the palette's
  // bytes.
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
  // In direct colour: ncurses' bytes for each colour, and the PC's.
  std::vector<std::pair<std::string, std::string>> direct_colours_;
  mutable std::map<std::string, const char*, std::less<>> capabilities_;
  FILE* sink_ = nullptr;  // ncurses' output
  int source_ = -1;       // where it comes out
  struct screen* screen_ = nullptr;
};

}  // namespace pc

#endif  // HOST_TERMINAL_TERMINAL_DESCRIPTION_H_
