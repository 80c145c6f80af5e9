#include "pckeys/command_line.h"

#include "host/host_options.h"
#include "pc/dos.h"
#include "pckeys/key_viewer.h"

namespace pckeys {
namespace {

constexpr char kAbout[] =
    "\n"
    "Shows each key as the emulated PC receives it: its key words as INT 16h\n"
    "AH=10h and AH=00h give them, its name and the shift flags. Two Esc keys\n"
    "in a row end it.\n"
    "\n";

}  // namespace

int RunPckeys(pc::Machine& machine, const std::vector<std::string>& args,
              std::FILE* log, std::string_view name) {
  if (args.empty()) return RunKeyViewerLogged(machine, log);
  const std::string n(name);
  // "--" ends the options, so any argument after it is an extra operand.
  const bool ended = args[0] == "--";
  if (ended && args.size() == 1) return RunKeyViewerLogged(machine, log);
  const std::string& arg = ended ? args[1] : args[0];
  pc::Dos& dos = machine.dos();
  const pc::StandardOption standard =
      ended ? pc::StandardOption::kNone : pc::StandardOptionOf(arg);
  if (standard == pc::StandardOption::kVersion) {
    dos.WriteStream(pc::Dos::kStdout, pc::VersionText(name));
    return 0;
  }
  if (standard == pc::StandardOption::kHelp) {
    dos.WriteStream(
        pc::Dos::kStdout,
        pc::HelpText(n + " [--help | --version]\n",
                     kAbout + std::string(pc::kStandardOptionLines)));
    return 0;
  }
  const bool option = !ended && arg.size() > 1 && arg[0] == '-';
  dos.WriteStream(
      pc::Dos::kStderr,
      pc::RefusalText(
          name, (option ? "unknown option '" : "extra operand '") + arg + "'"));
  return 1;
}

}  // namespace pckeys
