#ifndef SETUP_COMMAND_LINE_H_
#define SETUP_COMMAND_LINE_H_

#include <string>
#include <string_view>
#include <vector>

#include "console/file_lock.h"
#include "pc/drives.h"
#include "pc/machine.h"

namespace setup {

// What one run of setup does.
enum class Action {
  // No argument: runs the Function Selection Menu (RunSetup).
  kDialogue,
  // --version, -V: writes the version and the licence; the status is 0.
  kVersion,
  // --help, -h: writes what the program does and its options; the status
  // is 0.
  kHelp,
  // --check FILE...: checks the files (RunCheck).
  kCheck,
  // --show FILE: writes the file as NAME=VALUE lines (RunShow).
  kShow,
  // --set NAME=VALUE ... FILE: writes the entries into FILE (RunSet).
  kSet,
  // --select FILE: writes FILE as ZU$$ZI.SET (RunSelect).
  kSelect,
  // Anything else: refused on standard error; the status is 1.
  kBadArgument,
};

struct CommandLine {
  Action action = Action::kDialogue;
  // For kBadArgument, why the command line is refused. It is written after
  // the name of the program and a colon ("unknown option '--bogus'").
  std::string refusal;
  // For kCheck, the files (at least one); for kShow, kSet and kSelect, the
  // one file.
  std::vector<std::string> files;
  std::vector<std::string> entries;  // For kSet, the NAME=VALUE entries.
  // How long a save waits for the lock of another program (--lock-wait).
  int lockWaitSeconds = console::kLockWaitSeconds;
  // The drives to mount or select (--drive), in the order given.
  std::vector<pc::DriveSetting> drives = {};
};

// Parses the arguments of setup. --lock-wait=SECONDS and any number of
// --drive=L:FOLDER and --drive=L: (pc/drives.h) may come first, in any
// order, for the dialogue and for every command. The next argument then
// decides what the run does. The dialogue itself takes no more arguments.
// --check takes one or more files, and --show and --select take one. --set
// takes its entries and then the file, which is the last argument and holds
// no "=". The first "--" after a command ends its options: every argument
// after it is a file (for --set, the one file, which may then hold a "=").
// "--" alone runs the dialogue.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// Returns true for the actions that work on files without the dialogue.
// Their output on the standard streams is all that they show.
bool WithoutDialogue(Action action);

// Runs setup with its command line on machine: the dialogue, a command on
// files, or the text of an option on the standard streams. name is the
// name that the program was started by, which those texts show. Returns
// the exit status.
int RunSetupCommand(pc::Machine& machine, const std::vector<std::string>& args,
                    std::string_view name = "setup");

}  // namespace setup

#endif  // SETUP_COMMAND_LINE_H_
