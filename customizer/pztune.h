#ifndef CUSTOMIZER_PZTUNE_H_
#define CUSTOMIZER_PZTUNE_H_

#include <string>
#include <string_view>
#include <vector>

#include "pc/machine.h"

namespace customizer {

// The usage text, one line per element. The list ends at its first empty
// line.
extern const std::string_view usage_lines[];

// Runs the whole program, `pztune [program-name]` with its options
// (customizer/command_line.h), on the given machine. args are the
// command-line arguments after the program's own name, and invoked_as is
// the name that the program was started by, which its host-side texts
// (--help, --version and the refusals) show. Returns the exit status: 1
// after the usage text and 0 otherwise, including --help and --version.
// --show and --set return 1 for a file that cannot be opened or for bad
// entries, and 3 when the block is not found or cannot be read; --set
// returns 4 when writing the block back failed.
int run_pztune(pc::Machine& machine, const std::vector<std::string>& args,
               std::string_view invoked_as = "pztune");

}  // namespace customizer

#endif  // CUSTOMIZER_PZTUNE_H_
