#ifndef PCKEYS_COMMAND_LINE_H_
#define PCKEYS_COMMAND_LINE_H_

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "pc/machine.h"

namespace pckeys {

// Runs pckeys with the command line args on machine. Without arguments, or
// with "--" alone, it runs the key viewer, which also writes each key to
// log when log is not null. --version (-V) and --help (-h) print their texts
// to standard output and return 0. Any other argument is refused with a
// message on standard error and status 1; after "--", every argument is an
// extra operand. name is the name by which the program was started, and the
// texts of the options use it.
int RunPckeys(pc::Machine& machine, const std::vector<std::string>& args,
              std::FILE* log = nullptr, std::string_view name = "pckeys");

}  // namespace pckeys

#endif  // PCKEYS_COMMAND_LINE_H_
