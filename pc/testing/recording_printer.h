#ifndef PC_TESTING_RECORDING_PRINTER_H_
#define PC_TESTING_RECORDING_PRINTER_H_

#include <vector>

#include "pc/printer.h"
#include "pc/screen_copy.h"

namespace pc::testing {

// A printer for tests: it keeps every copy it is given, or refuses them
// all while fail is set.
class RecordingPrinter : public Printer {
 public:
  bool PrintScreen(const ScreenCopy& screen) override {
    if (fail) return false;
    prints.push_back(screen);
    return true;
  }

  bool fail = false;
  std::vector<ScreenCopy> prints;
};

}  // namespace pc::testing

#endif  // PC_TESTING_RECORDING_PRINTER_H_
