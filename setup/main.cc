// setup [--help | --version | --check FILE...]: creates, modifies and
// selects terminal specification files on an emulated PC in the terminal,
// or checks them.
#include <string>
#include <vector>

#include "pc/invoked_name.h"
#include "pc/terminal/terminal_host.h"
#include "setup/command_line.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const std::string name = pc::InvokedName(argv[0], "setup");
  // The check is no console program: its report on standard output is all
  // it shows.
  const bool check =
      setup::ParseCommandLine(args).action == setup::Action::kCheck;
  return pc::RunOnTerminal(
      pc::TerminalOptions{.program_name = name, .console_program = !check},
      [&](pc::Machine& machine) {
        return setup::RunSetupCommand(machine, args, name);
      });
}
