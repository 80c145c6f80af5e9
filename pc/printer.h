#ifndef PC_PRINTER_H_
#define PC_PRINTER_H_

#include "pc/screen_copy.h"

namespace pc {

// The PC's printer, as print screen (INT 05h) uses it. Each print is one
// copy of the screen. The host decides where the copies go: the programs
// write them to a file, and the tests keep them in memory.
class Printer {
 public:
  virtual ~Printer() = default;

  // Prints one copy of screen. Returns false when the copy could not be
  // printed; in that case no part of it is kept anywhere.
  virtual bool PrintScreen(const ScreenCopy& screen) = 0;
};

}  // namespace pc

#endif  // PC_PRINTER_H_
