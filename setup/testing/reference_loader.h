#ifndef SETUP_TESTING_REFERENCE_LOADER_H_
#define SETUP_TESTING_REFERENCE_LOADER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "setup/terminal_values.h"

namespace setup::testing {

// The loader of specification files as it was before it learnt to stop:
// the value lines, then the key section read to its end whatever the value
// lines held, with lines of any length. Kept apart from the program, on the
// bytes of a file in memory, for tests that hold the program's loader to
// it on files whose lines are all shorter than the longest line it reads.
struct ReferenceLoad {
  bool formatOk = false;
  // The key definition table: its bytes through its FFh.
  std::vector<uint8_t> table;
  // "Definition table full." was written on the console.
  bool tableFull = false;
};

// Loads file into values and askFlags, which hold what they held before
// where the file does not replace it.
ReferenceLoad LoadAsBefore(const std::string& file, TerminalValues& values,
                           AskFlags& askFlags);

}  // namespace setup::testing

#endif  // SETUP_TESTING_REFERENCE_LOADER_H_
