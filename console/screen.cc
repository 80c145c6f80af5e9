#include "console/screen.h"

#include <array>

namespace console {
namespace {

// The mode that ClearScreen sets, indexed by the current mode 0..7.
// 40-column text becomes 80-column text of the same kind, graphics becomes
// 80-column text (colour for mode 4, black and white otherwise), and
// monochrome stays as it is.
constexpr std::array<int16_t, 8> kClearMode = {2, 3, 2, 3, 3, 2, 2, 7};

}  // namespace

void Screen::ClearScreen() {
  int16_t mode = bios_.BiosGetMode() & 0x7F;
  bios_.BiosSetMode(mode <= 7 ? kClearMode[mode] : mode);
}

int16_t Screen::CursorRow() {
  int16_t row, col, top, bottom;
  bios_.BiosGetCursor(0, row, col, top, bottom);
  return static_cast<int16_t>(row + 1);
}

int16_t Screen::CursorColumn() {
  int16_t row, col, top, bottom;
  bios_.BiosGetCursor(0, row, col, top, bottom);
  return static_cast<int16_t>(col + 1);
}

void Screen::MoveCursor(int16_t row, int16_t column) {
  bios_.BiosSetCursor(static_cast<int16_t>(row - 1),
                      static_cast<int16_t>(column - 1), 0);
}

}  // namespace console
