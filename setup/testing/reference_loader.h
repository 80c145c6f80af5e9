#ifndef SETUP_TESTING_REFERENCE_LOADER_H_
#define SETUP_TESTING_REFERENCE_LOADER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "setup/terminal_values.h"

namespace setup::testing {

// The loader of specification files as it was before it learnt to stop. It
// reads the value lines, then reads the key section to its end whatever the
// value lines held, and it takes lines of any length. It is kept apart from
// the program and works on the bytes of a file in memory. Tests compare the
// loader of the program with it on files whose lines are all shorter than
// the longest line that the program reads.
struct ReferenceLoad {
  bool formatOk = false;
  // The bytes of the key definition table, up to and including its FFh.
  std::vector<uint8_t> table;
  // Whether "Definition table full." was written on the console.
  bool tableFull = false;
};

// Loads file into values and askFlags. Where the file does not replace
// them, they keep what they held before.
ReferenceLoad LoadAsBefore(const std::string& file, TerminalValues& values,
                           AskFlags& askFlags);

}  // namespace setup::testing

#endif  // SETUP_TESTING_REFERENCE_LOADER_H_
