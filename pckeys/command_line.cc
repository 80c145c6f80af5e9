#include "pckeys/command_line.h"

#include "dosutils/version.h"
#include "pc/dos.h"
#include "pckeys/key_viewer.h"

namespace pckeys {
namespace {

constexpr char kHelpText[] =
    "\n"
    "Shows each key as the emulated PC receives it: its key words as INT 16h\n"
    "AH=10h and AH=00h give them, its name and the shift flags. Two Esc keys\n"
    "in a row end it.\n"
    "\n"
    "  -h, --help     show this text and exit\n"
    "  -V, --version  show the version and exit\n";

void Write(pc::Machine& machine, int handle, const std::string& text) {
  pc::FileError error;
  machine.dos().Write(handle, text, &error);
}

}  // namespace

int RunPckeys(pc::Machine& machine, const std::vector<std::string>& args,
              std::FILE* log, std::string_view name) {
  if (args.empty()) return RunKeyViewerLogged(machine, log);
  const std::string n(name);
  // "--" ends the options: after it, any argument is an extra operand.
  const bool ended = args[0] == "--";
  if (ended && args.size() == 1) return RunKeyViewerLogged(machine, log);
  const std::string& arg = ended ? args[1] : args[0];
  if (!ended && (arg == "--version" || arg == "-V")) {
    Write(machine, pc::Dos::kStdout, dosutils::VersionText(name));
    return 0;
  }
  if (!ended && (arg == "--help" || arg == "-h")) {
    Write(machine, pc::Dos::kStdout,
          "Usage: " + n + " [--help | --version]\n" + kHelpText + "\n" +
              dosutils::kReportBugsLine);
    return 0;
  }
  const bool option = !ended && arg.size() > 1 && arg[0] == '-';
  Write(machine, pc::Dos::kStderr,
        n + (option ? ": unknown option '" : ": extra operand '") + arg +
            "'\nTry '" + n + " --help' for more information.\n");
  return 1;
}

}  // namespace pckeys
