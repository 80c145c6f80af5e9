// setup: creates, modifies and selects terminal specification files on an
// emulated PC in the terminal. It takes no arguments; `setup --check
// FILE...` checks files without the dialogue.
#include <string>
#include <vector>

#include "pc/terminal/terminal_host.h"
#include "setup/setup_program.h"
#include "setup/spec_check.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "--check") {
    args.erase(args.begin());
    // Not a console program: its report goes to standard output alone.
    return pc::RunOnTerminal({}, [&](pc::Machine& machine) {
      return setup::RunCheck(machine, args);
    });
  }
  return pc::RunOnTerminal(pc::TerminalOptions{.console_program = true},
                           setup::RunSetup);
}
