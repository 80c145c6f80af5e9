#ifndef PC_TERMINAL_TERMINAL_DESCRIPTION_H_
#define PC_TERMINAL_TERMINAL_DESCRIPTION_H_

#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

// ncurses' SCREEN, kept out of this header.
struct screen;

namespace pc {

// Whether the screen can be drawn on a terminal, by its description.
enum class TerminalFit {
  kUnknown,     // no description of the type (or TERM not set)
  kCannotDraw,  // no cursor addressing (cup) or no screen clear (clear)
  kUsable,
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

  // A string capability, nullptr when the description lacks it (or none
  // was read).
  const char* Capability(const char* name) const;
  // Its bytes without padding marks ($<...>), "" when it lacks it.
  std::string Bytes(const char* name) const;
  // Its bytes as ncurses sends them (padding as ncurses pads).
  std::string AsSent(const char* name) const;
  // A separate screen for the program (smcup).
  bool has_alternate_screen() const { return Capability("smcup") != nullptr; }
  // Cursor addressing starts with CSI: an ECMA-48 terminal, which takes
  // any ESC and final byte as one sequence.
  bool ansi() const;
  // The size the description gives, for a terminal that tells none.
  int rows() const;
  int cols() const;

  // For the screen renderer: the ncurses screen, made current, and what
  // it has written since the last call.
  struct screen* Screen() const;
  std::string TakeOutput();

 private:
  std::optional<std::string> type_;
  TerminalFit fit_ = TerminalFit::kUnknown;
  bool colours_ = false;
  bool bright_ = false;
  mutable std::map<std::string, const char*, std::less<>> capabilities_;
  FILE* sink_ = nullptr;  // ncurses' output
  int source_ = -1;       // where it comes out
  struct screen* screen_ = nullptr;
};

}  // namespace pc

#endif  // PC_TERMINAL_TERMINAL_DESCRIPTION_H_
