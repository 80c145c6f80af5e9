/*
 * Copies the machine's video state into a plain value, so that later drawing, comparing and text
 * extraction no longer touch the machine, and classifies cursor shapes.
 */
#include "host/terminal/screen_image.h"

#include "pc/cp437.h"
#include "pc/machine.h"

namespace pc {

// The scan lines are inclusive: 0607h covers 2 of 8 lines, and 4 > 8 fails, so it is normal; 0307h
// covers 5, and 10 > 8 makes it a block.
CursorLook CursorLookOf(uint16_t shape) {
  if (shape & 0x2000) return CursorLook::kHidden;
  int start = (shape >> 8) & 0x1F;
  int end = shape & 0x1F;
  if (start > end) return CursorLook::kNormal;
  // The insert shape covers the lower half of the cell (lines end/2..end),
  // and the normal shape covers its bottom two lines.
  return 2 * (end - start + 1) > end + 1 ? CursorLook::kBlock
                                         : CursorLook::kNormal;
}

ScreenImage ScreenImage::Of(const Machine& machine) {
  const VideoBios& v = machine.video();
  ScreenImage image;
  image.rows = v.rows();
  image.columns = v.columns();
  image.mode = v.mode();
  image.cells.reserve(static_cast<size_t>(image.rows * image.columns));
  // The push order must stay row by row, since At finds a cell at row * columns + col.
  for (int r = 0; r < image.rows; ++r) {
    for (int c = 0; c < image.columns; ++c) {
      image.cells.push_back(v.CellAt(r, c));
    }
  }
  image.cursor_row = v.cursor_row();
  image.cursor_col = v.cursor_col();
  image.cursor_shape = v.cursor_shape();
  return image;
}

std::string ScreenImage::TrimmedRow(int row) const {
  int end = columns;
  // Only characters count, so trailing blanks with a coloured background are dropped too.
  while (end > 0 && (At(row, end - 1).character == 0x00 ||
                     At(row, end - 1).character == 0x20)) {
    --end;
  }
  std::string text;
  for (int c = 0; c < end; ++c) text += Cp437ToUtf8(At(row, c).character);
  return text;
}

int ScreenImage::LastTextRow() const {
  int last = rows - 1;
  while (last >= 0 && TrimmedRow(last).empty()) --last;
  return last;
}

}  // namespace pc
