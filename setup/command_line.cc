#include "setup/command_line.h"

#include "dosutils/version.h"
#include "pc/dos.h"
#include "setup/setup_program.h"
#include "setup/spec_check.h"

namespace setup {
namespace {

constexpr char kHelpText[] =
    "\n"
    "Creates, modifies and selects terminal emulator specification files\n"
    "through a question-and-answer dialogue, and writes the selected one as\n"
    "ZU$$ZI.SET in the current directory. With standard input not a\n"
    "terminal, its lines are the answers.\n"
    "\n"
    "  --check FILE...\n"
    "                 check specification files as they load, without the\n"
    "                 dialogue: each problem as FILE:LINE:, or a summary "
    "line\n"
    "  -h, --help     show this text and exit\n"
    "  -V, --version  show the version and exit\n";

void Write(pc::Machine& machine, int handle, const std::string& text) {
  pc::FileError error;
  machine.dos().Write(handle, text, &error);
}

// Why an argument is refused, after the program's name and a colon.
std::string Refusal(const std::string& argument) {
  if (argument == "--check") return "--check needs at least one file";
  if (argument.size() > 1 && argument[0] == '-') {
    return "unknown option '" + argument + "'";
  }
  return "extra operand '" + argument + "' (the dialogue takes none)";
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  if (args.empty()) return {Action::kDialogue, "", {}};
  if (args[0] == "--version" || args[0] == "-V") {
    return {Action::kVersion, "", {}};
  }
  if (args[0] == "--help" || args[0] == "-h") return {Action::kHelp, "", {}};
  if (args[0] == "--check" && args.size() > 1) {
    return {Action::kCheck, "",
            std::vector<std::string>(args.begin() + 1, args.end())};
  }
  return {Action::kBadArgument, args[0], {}};
}

int RunSetupCommand(pc::Machine& machine, const std::vector<std::string>& args,
                    std::string_view name) {
  const std::string n(name);
  CommandLine command = ParseCommandLine(args);
  switch (command.action) {
    case Action::kDialogue:
      return RunSetup(machine);
    case Action::kVersion:
      Write(machine, pc::Dos::kStdout, dosutils::VersionText(name));
      return 0;
    case Action::kHelp:
      Write(machine, pc::Dos::kStdout,
            "Usage: " + n + " [--help | --version | --check FILE...]\n" +
                kHelpText);
      return 0;
    case Action::kCheck:
      return RunCheck(machine, command.files);
    case Action::kBadArgument:
      break;
  }
  Write(machine, pc::Dos::kStderr,
        n + ": " + Refusal(command.argument) + "\nTry '" + n +
            " --help' for more information.\n");
  return 1;
}

}  // namespace setup
