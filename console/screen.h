#ifndef CONSOLE_SCREEN_H_
#define CONSOLE_SCREEN_H_

#include <cstdint>

#include "console/bios.h"

namespace console {

// The screen helpers of setup. They clear the screen and handle the cursor
// of display page 0 through the BIOS services, with rows and columns
// counted from 1. The console output writes at the same cursor, so
// MoveCursor decides where the next character written is shown, and
// CursorRow and CursorColumn find the cursor where the last write left it.
// Like the services, the helpers hold no state of their own.
class Screen {
 public:
  explicit Screen(Bios& bios) : bios_(bios) {}
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Sets a video mode chosen by the current one: 0->2 1->3 2->2 3->3 4->3
  // 5->2 6->2 7->7. Any mode above 7 is set again as it is. Setting the mode
  // clears the screen and homes the cursor. Bit 7 of the current mode (do
  // not clear) is ignored.
  void ClearScreen();
  int16_t CursorRow();
  int16_t CursorColumn();
  void MoveCursor(int16_t row, int16_t column);

 private:
  Bios& bios_;
};

}  // namespace console

#endif  // CONSOLE_SCREEN_H_
