#ifndef PC_TERMINAL_SCREEN_RENDERER_H_
#define PC_TERMINAL_SCREEN_RENDERER_H_

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "pc/terminal/cell_style.h"
#include "pc/terminal/screen_image.h"

// ncurses' SCREEN, kept out of this header.
struct screen;

namespace pc {

// Draws emulated screens on a terminal through ncursesw: the screen at the
// terminal's top-left corner, every cell (the bottom-right one too) as its
// CP437 glyph in UTF-8 with its attribute's colours or monochrome
// rendition, and the hardware cursor. Only cells that changed since the
// last drawing are sent. Opening it takes the terminal over (alternate
// screen); Suspend gives it back and the next Draw takes it again.
//
// The process's locale must have a UTF-8 character type (see
// UseUtf8Locale), or ncursesw cannot write the glyphs.
class ScreenRenderer {
 public:
  ScreenRenderer() = default;
  ScreenRenderer(const ScreenRenderer&) = delete;
  ScreenRenderer& operator=(const ScreenRenderer&) = delete;
  ~ScreenRenderer();

  // Starts ncurses for terminal type term (nullptr: $TERM) writing to out
  // and taking its modes from in. rows and cols, when not 0, replace the
  // size the terminal reports (for output that is not a terminal).
  bool Open(const char* term, FILE* out, FILE* in, int rows = 0, int cols = 0);
  bool is_open() const { return screen_ != nullptr; }

  bool colours() const { return colours_; }
  int lines() const;
  int cols() const;

  // Shows image; a terminal too small for it shows a message instead.
  // Returns false in that case.
  bool Draw(const ScreenImage& image);
  // One bell.
  void Beep();
  // The terminal's normal state comes back (normal screen, cooked modes).
  void Suspend();
  bool suspended() const { return suspended_; }
  // The terminal has a new size.
  void Resize(int rows, int cols);

  // The terminal has a separate screen for the program (smcup); without
  // one the program's screen stays on the terminal when it is given back.
  bool has_alternate_screen() const;
  // The next Draw sends the whole screen: the terminal was given back and
  // taken again behind ncurses' back (TakeSequence, RestoreSequence).
  void Repaint();
  // Puts the terminal's cursor at row, col (0-based) while suspended.
  void MoveCursor(int row, int col);

  // Terminal strings for taking the terminal again (alternate screen and
  // KeypadOn) and for leaving it as it was found, for a signal
  // handler that cannot call ncurses.
  std::string TakeSequence() const;
  std::string RestoreSequence() const;

  // The keypad's application mode on and off: the description's smkx and
  // rmkx, or DECKPAM and DECKPNM (ESC = and ESC >) on an ANSI terminal
  // whose description has none, such as the Linux console's. KeypadOn is
  // sent each time the terminal is taken, by Draw and in TakeSequence.
  std::string KeypadOn() const;
  std::string KeypadOff() const;

 private:
  int PairOf(int fg, int bg);
  void PutCell(int row, int col, const Cell& cell, uint8_t mode);
  void PlaceCursor(const ScreenImage& image);
  // The DECSCUSR cursor style, where the terminal has one.
  void SetCursorStyle(const ScreenImage& image);
  // Bytes straight to the terminal, after ncurses' own output.
  void WriteRaw(const char* s);
  void WriteRaw(const std::string& text);
  void ShowTooSmall(const ScreenImage& image);

  struct screen* screen_ = nullptr;
  FILE* out_ = nullptr;
  bool colours_ = false;
  bool bright_ = false;  // 16 colours: bright foregrounds are colours 8..15
  bool suspended_ = false;
  bool drawn_ = false;  // the first Draw has been made
  bool too_small_ = false;
  int shown_rows_ = 0;  // rows of the image on the screen, 0 for none
  uint8_t shown_mode_ = 0xFF;
  std::vector<Cell> shown_;
  int cursor_look_ = -1;      // the look last set, -1 none
  std::map<int, int> pairs_;  // fg * 16 + bg -> colour pair number
};

// Makes the character type of the process's locale UTF-8: the user's own
// locale when it is UTF-8, otherwise C.UTF-8. Returns false when neither
// is available.
bool UseUtf8Locale();

}  // namespace pc

#endif  // PC_TERMINAL_SCREEN_RENDERER_H_
