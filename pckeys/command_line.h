#ifndef PCKEYS_COMMAND_LINE_H_
#define PCKEYS_COMMAND_LINE_H_

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "pc/machine.h"

namespace pckeys {

// pckeys with its command line on machine: no argument (or "--" alone)
// runs the key viewer; --version (-V) and --help (-h) print to standard
// output and return 0; any other argument is refused on standard error with
// status 1 (after "--", every argument is an extra operand). The key viewer
// also writes each key to log, when there is one. name is the name the
// program was started by, which the texts of the options give.
int RunPckeys(pc::Machine& machine, const std::vector<std::string>& args,
              std::FILE* log = nullptr, std::string_view name = "pckeys");

}  // namespace pckeys

#endif  // PCKEYS_COMMAND_LINE_H_
