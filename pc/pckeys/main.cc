// pckeys: shows how the terminal's keys arrive on the emulated PC.
// PCKEYS_LOG=FILE also writes each key word to FILE, a line each.
#include <cstdio>
#include <cstdlib>

#include "pc/pckeys/key_viewer.h"
#include "pc/terminal/terminal_host.h"

int main() {
  const char* log_path = std::getenv("PCKEYS_LOG");
  std::FILE* log = nullptr;
  if (log_path != nullptr && (log = std::fopen(log_path, "w")) == nullptr) {
    std::perror(log_path);
    return 2;
  }
  int status = pc::RunOnTerminal(pc::TerminalOptions{}, [log](pc::Machine& m) {
    return pc::pckeys::RunKeyViewerLogged(m, log);
  });
  if (log != nullptr) std::fclose(log);
  return status;
}
