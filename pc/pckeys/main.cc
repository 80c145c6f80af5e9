// pckeys [--help | --version]: shows how the terminal's keys arrive on the
// emulated PC.
#include <string>
#include <vector>

#include "pc/pckeys/command_line.h"
#include "pc/terminal/terminal_host.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return pc::RunOnTerminal(pc::TerminalOptions{}, [&](pc::Machine& machine) {
    return pc::pckeys::RunPckeys(machine, args);
  });
}
