#ifndef PC_SCREEN_COPY_H_
#define PC_SCREEN_COPY_H_

#include <cstdint>
#include <string>
#include <vector>

#include "pc/video_bios.h"

namespace pc {

// A copy of the text screen as the video BIOS shows it: the video mode and
// every cell, row by row. Print screen hands one to the printer.
struct ScreenCopy {
  uint8_t mode = 3;
  int rows = 0;
  int columns = 0;
  std::vector<Cell> cells;  // rows * columns cells, in reading order

  // Returns the cell at row and col, both counted from 0 at the top left.
  const Cell& At(int row, int col) const;

  // Returns a copy of the screen that video shows now.
  static ScreenCopy Of(const VideoBios& video);
};

// Returns the screen as UTF-8 text, with one line for each row, each ended
// by a line feed. Each cell's character is written as its glyph
// (pc/cp437.h, so 00h becomes a blank), and the blanks at the end of each
// row are left out.
std::string ScreenText(const ScreenCopy& screen);

}  // namespace pc

#endif  // PC_SCREEN_COPY_H_
