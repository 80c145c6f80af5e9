#ifndef HOST_TERMINAL_SCREEN_RENDERER_H_
#define HOST_TERMINAL_SCREEN_RENDERER_H_

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/terminal/cell_style.h"
#include "host/terminal/screen_image.h"
#include "host/terminal/terminal_description.h"

namespace pc {

// Draws emulated screens through ncursesw, on the screen of a terminal
// description: the screen at the terminal's top-left corner, every cell
// (the bottom-right one too) as its CP437 glyph in UTF-8 with its
// attribute's colours or monochrome rendition, and the hardware cursor.
// Only cells that changed since the last drawing are sent.
//
// The cursor shows as the PC's does, in the colour of its cell's text:
// where the description can set the cursor's colour and reset it (Cs and
// Cr), it is set to that colour while it stands on a coloured cell; where
// the terminal would draw it in its default colours whatever the cell's
// (rxvt), the hardware cursor is hidden and the cell itself is marked
// (underlined, or in reverse for a block). A hidden cursor that the
// description cannot hide (no civis) stands at the bottom-right cell. The bytes go
// to no terminal: TakeOutput hands them to the caller, which writes them
// after taking the terminal (alternate screen, keypad and the rest are the
// caller's; see terminal_sequences.h).
//
// The process's locale must have a UTF-8 character type (see
// UseUtf8Locale), or ncursesw cannot write the glyphs.
class ScreenRenderer {
 public:
  // description must be loaded (fit() not kUnknown) and outlive the
  // renderer; the terminal is rows x cols.
  ScreenRenderer(TerminalDescription& description, int rows, int cols);
  ScreenRenderer(const ScreenRenderer&) = delete;
  ScreenRenderer& operator=(const ScreenRenderer&) = delete;
  ~ScreenRenderer();

  bool colours() const { return description_.colours(); }
  // The terminal's rows.
  int lines() const;

  // Shows image; a terminal too small for it shows a message instead.
  // Returns false in that case. The first drawing, and the first after
  // Suspend, sends the whole screen.
  bool Draw(const ScreenImage& image);
  // One bell.
  void Beep();
  // The terminal has been given back: ncurses lets go of it, and what it
  // would send for that is dropped.
  void Suspend();
  // The terminal has a new size.
  void Resize(int rows, int cols);
  // A DECSCUSR cursor style has been set since the last Suspend, so giving
  // the terminal back resets it (Se).
  bool cursor_styled() const { return cursor_look_ >= 0; }
  // The cursor's position on the terminal as ncurses left it, as cursor
  // addressing: what puts the cursor back where it belongs after a
  // sequence that a terminal may have taken as moving it.
  std::string CursorPlacement() const;

  // What the calls above have produced for the terminal since the last
  // call.
  std::string TakeOutput();

 private:
  int PairOf(int fg, int bg);
  // How cells of one attribute are drawn in the current mode, worked out
  // once.
  struct Rendition {
    bool known = false;
    bool hidden = false;
    int16_t pair = 0;
    uint32_t attributes = 0;  // ncurses' attr_t
  };
  const Rendition& RenditionOf(uint8_t attribute, uint8_t mode);
  // n cells from row, col on.
  void PutRun(int row, int col, const Cell* cells, int n, uint8_t mode);
  void PlaceCursor(const ScreenImage& image);
  // The cursor's colour set to that of its cell's text, where the
  // description allows.
  void ColourCursor(const ScreenImage& image);
  // Where the cell marked as the cursor is to be, -1 for none, and the
  // cells to draw again because the mark moves.
  int MarkedCell(const ScreenImage& image) const;
  void MoveMark(const ScreenImage& image);
  // Cell at shows what the image has, and the mark does not move from or
  // to it.
  bool Unchanged(const ScreenImage& image, size_t at) const;
  // The DECSCUSR cursor style, where the terminal has one.
  void SetCursorStyle(const ScreenImage& image);
  void ShowTooSmall(const ScreenImage& image);
  // ncurses' output so far, into output_; where it starts the screen, less
  // its own alternate screen switch, which the session has sent already.
  void Collect(bool starting);

  TerminalDescription& description_;
  std::string output_;
  bool bright_ = false;
  bool suspended_ = false;
  // ncurses' next output starts its screen (the first, and after Suspend)
  bool starting_ = true;
  bool too_small_ = false;
  int shown_rows_ = 0;  // rows of the image on the screen, 0 for none
  int shown_columns_ = 80;
  uint8_t shown_mode_ = 0xFF;
  std::vector<Cell> shown_;
  int cursor_look_ = -1;              // the look last set, -1 none
  int cursor_colour_ = -1;            // the colour last set (Cs), -1 none
  bool mark_cursor_ = false;          // the cursor is a mark on its cell
  int marked_cell_ = -1;              // the cell marked, -1 none
  bool marked_block_ = false;         // marked as a block (in reverse)
  int redrawn_[2] = {-1, -1};         // the cells the mark moves between
  std::array<int16_t, 256> pairs_{};  // fg * 16 + bg -> colour pair, 0 none
  std::array<Rendition, 256> renditions_{};
  uint8_t renditions_mode_ = 0xFF;
  int pairs_used_ = 0;
};

// Makes the character type of the process's locale UTF-8: the user's own
// locale when it is UTF-8, otherwise C.UTF-8. Returns false when neither
// is available.
bool UseUtf8Locale();

}  // namespace pc

#endif  // HOST_TERMINAL_SCREEN_RENDERER_H_
