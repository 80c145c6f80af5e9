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

  // The cell at row and col, both counted from 0 at the top left.
  const Cell& At(int row, int col) const;

  // The screen that video shows now.
  static ScreenCopy Of(const VideoBios& video);
};

// The screen as UTF-8 text: one line for each row, ended by a line feed,
// each cell's character as its glyph (pc/cp437.h, so that 00h is a blank),
// and the blanks at the end of each row left out.
std::string ScreenText(const ScreenCopy& screen);

}  // namespace pc

#endif  // PC_SCREEN_COPY_H_
