// pckeys [--help | --version]
//
// Shows how the terminal's keys arrive on the emulated PC. With
// PCKEYS_LOG=FILE, the program also writes each key to FILE, one line per
// key, with its two key words and the shift flags.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/invoked_name.h"
#include "host/standard_descriptors.h"
#include "host/terminal/terminal_host.h"
#include "pckeys/command_line.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const std::string name = pc::InvokedName(argv[0], "pckeys");
  // Open the standard descriptors before the log, so that the log cannot
  // become a standard stream.
  if (!pc::OpenClosedStandardDescriptors()) return 2;
  const char* log_path = std::getenv("PCKEYS_LOG");
  std::FILE* log = nullptr;
  if (log_path != nullptr && (log = std::fopen(log_path, "w")) == nullptr) {
    std::fprintf(stderr, "%s: %s: %s\n", name.c_str(), log_path,
                 std::strerror(errno));
    return 2;
  }
  int status = pc::RunOnTerminal(
      pc::TerminalOptions{.program_name = name}, [&](pc::Machine& machine) {
        return pckeys::RunPckeys(machine, args, log, name);
      });
  if (log != nullptr) std::fclose(log);
  return status;
}
