// pckeys [--help | --version]: shows how the terminal's keys arrive on the
// emulated PC. PCKEYS_LOG=FILE also writes each key word to FILE, a line
// each.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "pc/pckeys/command_line.h"
#include "pc/standard_descriptors.h"
#include "pc/terminal/terminal_host.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // Before the log opens, so that it cannot become a standard stream.
  if (!pc::OpenClosedStandardDescriptors()) return 2;
  const char* log_path = std::getenv("PCKEYS_LOG");
  std::FILE* log = nullptr;
  if (log_path != nullptr && (log = std::fopen(log_path, "w")) == nullptr) {
    std::perror(log_path);
    return 2;
  }
  int status =
      pc::RunOnTerminal({.program_name = "pckeys"}, [&](pc::Machine& machine) {
        return pc::pckeys::RunPckeys(machine, args, log);
      });
  if (log != nullptr) std::fclose(log);
  return status;
}
