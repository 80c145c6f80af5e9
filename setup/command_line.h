#ifndef SETUP_COMMAND_LINE_H_
#define SETUP_COMMAND_LINE_H_

#include <string>
#include <string_view>
#include <vector>

#include "pc/machine.h"

namespace setup {

// What one run of setup does.
enum class Action {
  kDialogue,     // no argument: the Function Selection Menu (RunSetup)
  kVersion,      // --version, -V: the version and licence, status 0
  kHelp,         // --help, -h: what the program does and its options, status 0
  kCheck,        // --check FILE...: the files checked (RunCheck)
  kBadArgument,  // anything else: refused on standard error, status 1
};

struct CommandLine {
  Action action = Action::kDialogue;
  std::string argument;            // the refused argument (kBadArgument)
  std::vector<std::string> files;  // kCheck: the files, at least one
};

// The first argument decides; the dialogue itself takes none. --check
// without a file is refused.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// setup with its command line on machine: the dialogue, the check of the
// files, or the option's text on the standard streams; name is the name the
// program was started by, which those texts give. Returns the exit status.
int RunSetupCommand(pc::Machine& machine, const std::vector<std::string>& args,
                    std::string_view name = "setup");

}  // namespace setup

#endif  // SETUP_COMMAND_LINE_H_
