#ifndef PC_PRINTER_H_
#define PC_PRINTER_H_

#include "pc/screen_copy.h"

namespace pc {

// The PC's printer as print screen (INT 05h) uses it: each print is one
// copy of the screen. Where the copies go is the host's business (a file,
// for the programs; memory, for tests).
class Printer {
 public:
  virtual ~Printer() = default;

  // Prints one copy of screen. Returns false when it could not be printed;
  // nothing of that copy is left anywhere then.
  virtual bool PrintScreen(const ScreenCopy& screen) = 0;
};

}  // namespace pc

#endif  // PC_PRINTER_H_
