// setup [--help | --version]: creates, modifies and selects terminal
// specification files on an emulated PC in the terminal.
#include <string>
#include <vector>

#include "pc/terminal/terminal_host.h"
#include "setup/command_line.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return pc::RunOnTerminal(pc::TerminalOptions{.console_program = true},
                           [&](pc::Machine& machine) {
                             return setup::RunSetupCommand(machine, args);
                           });
}
