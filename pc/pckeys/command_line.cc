#include "pc/pckeys/command_line.h"

#include "dosutils/version.h"
#include "pc/dos.h"
#include "pc/pckeys/key_viewer.h"

namespace pc::pckeys {
namespace {

constexpr char kUsageLine[] = "Usage: pckeys [--help | --version]\n";

constexpr char kHelpText[] =
    "\n"
    "Shows each key as the emulated PC receives it: its key word, its name\n"
    "and the Insert and Caps Lock states. Two Esc keys in a row end it.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n";

void Write(Machine& machine, int handle, const std::string& text) {
  FileError error;
  machine.dos().Write(handle, text, &error);
}

}  // namespace

int RunPckeys(Machine& machine, const std::vector<std::string>& args,
              std::FILE* log) {
  if (args.empty()) return RunKeyViewerLogged(machine, log);
  if (args[0] == "--version") {
    Write(machine, Dos::kStdout,
          std::string("pckeys (dosutils) ") + dosutils::kVersion + "\n");
    return 0;
  }
  if (args[0] == "--help") {
    Write(machine, Dos::kStdout, std::string(kUsageLine) + kHelpText);
    return 0;
  }
  Write(machine, Dos::kStderr,
        "pckeys: unknown argument '" + args[0] +
            "' (pckeys takes no arguments)\n" + kUsageLine);
  return 1;
}

}  // namespace pc::pckeys
