// pztune [program-name] runs the customizer on an emulated PC in the
// terminal.
#include <string>
#include <vector>

#include "customizer/pztune.h"
#include "host/invoked_name.h"
#include "host/terminal/terminal_host.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const std::string name = pc::InvokedName(argv[0], "pztune");
  return pc::RunOnTerminal({.program_name = name}, [&](pc::Machine& machine) {
    return customizer::run_pztune(machine, args, name);
  });
}
