#ifndef HOST_TERMINAL_SCREEN_IMAGE_H_
#define HOST_TERMINAL_SCREEN_IMAGE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "pc/video_bios.h"

namespace pc {

class Machine;

// How the hardware cursor looks.
enum class CursorLook {
  kHidden,  // Shape 2000h (bit 5 of the start line), or off the screen.
  kNormal,  // The underline of the normal shapes.
  kBlock,   // A shape taller than half the cell, such as the insert shape.
};

// Returns how a cursor of shape looks.
CursorLook CursorLookOf(uint16_t shape);

// What the emulated screen shows at one moment: the text cells of page 0,
// the video mode and the cursor.
struct ScreenImage {
  int rows = 25;
  int columns = 80;
  uint8_t mode = 3;
  std::vector<Cell> cells;  // Row by row.
  int cursor_row = 0;
  int cursor_col = 0;
  uint16_t cursor_shape = 0x0607;

  static ScreenImage Of(const Machine& machine);
  const Cell& At(int row, int col) const { return cells[row * columns + col]; }
  // Returns one row as UTF-8 text (the glyphs as drawn), without trailing
  // blanks.
  std::string TrimmedRow(int row) const;
  // Returns the last row that shows any text, or -1 for an empty screen.
  int LastTextRow() const;
};

}  // namespace pc

#endif  // HOST_TERMINAL_SCREEN_IMAGE_H_
