// setup: creates, modifies and selects terminal specification files on an
// emulated PC in the terminal. It takes no arguments.
#include "pc/terminal/terminal_host.h"
#include "setup/setup_program.h"

int main() {
  return pc::RunOnTerminal(pc::TerminalOptions{.console_program = true},
                           setup::RunSetup);
}
