#include "pc/screen_copy.h"

#include "pc/assert.h"
#include "pc/cp437.h"

namespace pc {

const Cell& ScreenCopy::At(int row, int col) const {
  DOSUTILS_ASSERT(row >= 0 && row < rows && col >= 0 && col < columns);
  return cells[static_cast<size_t>(row * columns + col)];
}

ScreenCopy ScreenCopy::Of(const VideoBios& video) {
  ScreenCopy copy;
  copy.mode = video.mode();
  copy.rows = video.rows();
  copy.columns = video.columns();
  copy.cells.reserve(static_cast<size_t>(copy.rows * copy.columns));
  for (int r = 0; r < copy.rows; ++r) {
    for (int c = 0; c < copy.columns; ++c) {
      copy.cells.push_back(video.CellAt(r, c));
    }
  }
  return copy;
}

std::string ScreenText(const ScreenCopy& screen) {
  std::string text;
  for (int r = 0; r < screen.rows; ++r) {
    std::string line;
    size_t kept = 0;  // the length of line up to its last visible glyph
    for (int c = 0; c < screen.columns; ++c) {
      const char32_t glyph = Cp437ToUnicode(screen.At(r, c).character);
      line += Cp437ToUtf8(screen.At(r, c).character);
      if (glyph != U' ') kept = line.size();
    }
    line.resize(kept);
    text += line;
    text += '\n';
  }
  return text;
}

}  // namespace pc
