#ifndef CUSTOMIZER_PZTUNE_H_
#define CUSTOMIZER_PZTUNE_H_

#include <string>
#include <string_view>
#include <vector>

#include "pc/machine.h"

namespace customizer {

// The usage text, line by line; the list ends at its first empty line.
extern const std::string_view usage_lines[];

// The whole program: `pztune [program-name]` on the given machine, and its
// options (customizer/command_line.h). args are the command-line arguments
// after the program's own name; invoked_as is the name it was started by,
// which its host-side texts (--help, --version, the refusals) give.
// Returns the exit status: 1 after the usage text, 0 otherwise (--help and
// --version included); --show and --set give 1 for a file that cannot be
// opened or bad entries, 3 when the block is not found or cannot be read,
// and --set 4 when writing it back failed.
int run_pztune(pc::Machine& machine, const std::vector<std::string>& args,
               std::string_view invoked_as = "pztune");

}  // namespace customizer

#endif  // CUSTOMIZER_PZTUNE_H_
