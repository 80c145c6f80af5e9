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

// Draws emulated screens through ncursesw, on the ncurses screen of a
// terminal description. The emulated screen is placed at the terminal's
// top-left corner. Every cell, the bottom-right one included, is drawn as
// its CP437 glyph in UTF-8, with the colours or the monochrome rendition of
// its attribute. The hardware cursor is drawn too. Only the cells that
// changed since the last drawing are sent.
//
// The cursor shows as the PC's does, in the colour of its cell's text.
// Where the description can set and reset the cursor's colour (Cs and Cr),
// the renderer sets it to that colour while the cursor stands on a coloured
// cell. Where the terminal draws the cursor in its default colours whatever
// the cell's colours are (rxvt), the renderer hides the hardware cursor and
// marks the cell itself: underlined, or in reverse for a block cursor. A
// hidden cursor that the description cannot hide (it has no civis) is
// placed at the bottom-right cell.
//
// The bytes go to no terminal. TakeOutput hands them to the caller, which
// writes them after taking the terminal. The alternate screen, the keypad
// mode and the other modes are the caller's job (see
// terminal_sequences.h).
//
// The process's locale must have a UTF-8 character type (see
// UseUtf8Locale), or ncursesw cannot write the glyphs.
class ScreenRenderer {
 public:
  // description must be loaded (fit() is not kUnknown) and must outlive the
  // renderer. The terminal has rows rows and cols columns.
  ScreenRenderer(TerminalDescription& description, int rows, int cols);
  ScreenRenderer(const ScreenRenderer&) = delete;
  ScreenRenderer& operator=(const ScreenRenderer&) = delete;
  ~ScreenRenderer();

  bool colours() const { return description_.colours(); }
  // Returns the number of the terminal's rows.
  int lines() const;

  // Shows image. On a terminal too small for the image, shows a message
  // instead and returns false. The first drawing, and the first one after
  // Suspend, sends the whole screen.
  bool Draw(const ScreenImage& image);
  // Rings the bell once.
  void Beep();
  // Tells the renderer that the terminal has been given back. ncurses
  // releases the terminal, and the bytes it would send for that are
  // dropped.
  void Suspend();
  // Tells the renderer that the terminal has a new size.
  void Resize(int rows, int cols);
  // Whether a DECSCUSR cursor style has been set since the last Suspend.
  // If so, giving the terminal back must reset it (Se).
  bool cursor_styled() const { return cursor_look_ >= 0; }
  // Returns the cursor addressing sequence for the cursor's position as
  // ncurses left it. It puts the cursor back where it belongs after a
  // sequence that a terminal may have taken as a cursor movement.
  std::string CursorPlacement() const;

  // Returns the bytes for the terminal that the calls above have produced
  // since the last call.
  std::string TakeOutput();

 private:
  int PairOf(int fg, int bg);
  // How cells of one attribute are drawn in the current mode. It is worked
  // out once for each attribute.
  struct Rendition {
    bool known = false;
    bool hidden = false;
    int16_t pair = 0;
    uint32_t attributes = 0;  // ncurses' attr_t
  };
  const Rendition& RenditionOf(uint8_t attribute, uint8_t mode);
  // Draws n cells, starting at row and col.
  void PutRun(int row, int col, const Cell* cells, int n, uint8_t mode);
  void PlaceCursor(const ScreenImage& image);
  // Sets the cursor's colour to that of its cell's text, where the
  // description allows it.
  void ColourCursor(const ScreenImage& image);
  // Returns the cell to be marked as the cursor, or -1 for none.
  int MarkedCell(const ScreenImage& image) const;
  // Moves the cursor's mark and notes the cells to draw again because the
  // mark moves.
  void MoveMark(const ScreenImage& image);
  // Whether cell at shows what the image has, and the mark moves neither
  // from it nor to it.
  bool Unchanged(const ScreenImage& image, size_t at) const;
  // Sets the DECSCUSR cursor style, where the terminal has one.
  void SetCursorStyle(const ScreenImage& image);
  void ShowTooSmall(const ScreenImage& image);
  // Moves ncurses' output so far into output_. When the output starts the
  // screen (starting), ncurses' own switch to the alternate screen is left
  // out, since the session has sent it already.
  void Collect(bool starting);

  TerminalDescription& description_;
  std::string output_;
  bool bright_ = false;
  bool suspended_ = false;
  // Whether ncurses' next output starts its screen: the first output, and
  // the first after Suspend.
  bool starting_ = true;
  bool too_small_ = false;
  int shown_rows_ = 0;  // The rows of the image on the screen; 0 for none.
  int shown_columns_ = 80;
  uint8_t shown_mode_ = 0xFF;
  std::vector<Cell> shown_;
  int cursor_look_ = -1;              // The look set last; -1 for none.
  int cursor_colour_ = -1;            // The colour set last (Cs); -1 for none.
  bool mark_cursor_ = false;          // The cursor is a mark on its cell.
  int marked_cell_ = -1;              // The marked cell; -1 for none.
  bool marked_block_ = false;         // Marked as a block (in reverse).
  int redrawn_[2] = {-1, -1};         // The cells the mark moves between.
  std::array<int16_t, 256> pairs_{};  // fg * 16 + bg -> colour pair; 0: none.
  std::array<Rendition, 256> renditions_{};
  uint8_t renditions_mode_ = 0xFF;
  int pairs_used_ = 0;
};

// Makes the character type of the process's locale UTF-8: the user's own
// locale when it is UTF-8, otherwise C.UTF-8 (or en_US.UTF-8 where there is
// no C.UTF-8). Returns false when none of them is available.
bool UseUtf8Locale();

}  // namespace pc

#endif  // HOST_TERMINAL_SCREEN_RENDERER_H_
