#ifndef PC_PCKEYS_COMMAND_LINE_H_
#define PC_PCKEYS_COMMAND_LINE_H_

#include <string>
#include <vector>

#include "pc/machine.h"

namespace pc::pckeys {

// pckeys with its command line on machine: no argument runs the key viewer;
// --version and --help print to standard output and return 0; any other
// argument is refused on standard error with status 1.
int RunPckeys(Machine& machine, const std::vector<std::string>& args);

}  // namespace pc::pckeys

#endif  // PC_PCKEYS_COMMAND_LINE_H_
