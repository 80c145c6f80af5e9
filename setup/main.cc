// setup [--show FILE | --set NAME=VALUE ... FILE | --select FILE |
// --check FILE... | --help | --version] creates, modifies, selects and
// checks terminal specification files. It runs on an emulated PC in the
// terminal, with the dialogue or from the command line.
#include <string>
#include <vector>

#include "host/invoked_name.h"
#include "host/terminal/terminal_host.h"
#include "setup/command_line.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const std::string name = pc::InvokedName(argv[0], "setup");
  // The commands on files are not console programs: what they write on the
  // standard streams is all that they show.
  const bool dialogue =
      !setup::WithoutDialogue(setup::ParseCommandLine(args).action);
  return pc::RunOnTerminal(
      pc::TerminalOptions{.program_name = name, .console_program = dialogue},
      [&](pc::Machine& machine) {
        return setup::RunSetupCommand(machine, args, name);
      });
}
