#ifndef PC_PCKEYS_COMMAND_LINE_H_
#define PC_PCKEYS_COMMAND_LINE_H_

#include <cstdio>
#include <string>
#include <vector>

#include "pc/machine.h"

namespace pc::pckeys {

// pckeys with its command line on machine: no argument runs the key viewer;
// --version and --help print to standard output and return 0; any other
// argument is refused on standard error with status 1. The key viewer also
// writes each key word to log, when there is one.
int RunPckeys(Machine& machine, const std::vector<std::string>& args,
              std::FILE* log = nullptr);

}  // namespace pc::pckeys

#endif  // PC_PCKEYS_COMMAND_LINE_H_
