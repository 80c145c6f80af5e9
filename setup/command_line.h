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
  kDialogue,     // no argument: the Function Selection Menu (RunSetup)
  kVersion,      // --version, -V: the version and licence, status 0
  kHelp,         // --help, -h: what the program does and its options, status 0
  kCheck,        // --check FILE...: the files checked (RunCheck)
  kShow,         // --show FILE: the file as NAME=VALUE lines (RunShow)
  kSet,          // --set NAME=VALUE ... FILE: entries into FILE (RunSet)
  kSelect,       // --select FILE: FILE written as ZU$$ZI.SET (RunSelect)
  kBadArgument,  // anything else: refused on standard error, status 1
};

struct CommandLine {
  Action action = Action::kDialogue;
  // kBadArgument: why the command line is refused, after the program's
  // name and a colon ("unknown option '--bogus'").
  std::string refusal;
  // kCheck: the files, at least one; kShow, kSet, kSelect: the one file.
  std::vector<std::string> files;
  std::vector<std::string> entries;  // kSet: the NAME=VALUE entries
  // How long a save waits for another program's lock (--lock-wait).
  int lockWaitSeconds = console::kLockWaitSeconds;
  // The drives to mount or select (--drive), in the order given.
  std::vector<pc::DriveSetting> drives = {};
};

// --lock-wait=SECONDS and any number of --drive=L:FOLDER and --drive=L:
// (pc/drives.h) may come first, in any order, for the dialogue and every
// command; then the next argument decides. The dialogue itself takes none. --check
// takes one or more files; --show and --select one; --set its entries and
// then the file, the last argument, which holds no "=". The first "--"
// after a command ends its options: every argument after it is a file
// (for --set, the one file, which may then hold a "="); "--" alone runs
// the dialogue.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// True for the actions that work on files without the dialogue, whose
// output on the standard streams is all they show.
bool WithoutDialogue(Action action);

// setup with its command line on machine: the dialogue, the commands on
// files, or the option's text on the standard streams; name is the name
// the program was started by, which those texts give. Returns the exit
// status.
int RunSetupCommand(pc::Machine& machine, const std::vector<std::string>& args,
                    std::string_view name = "setup");

}  // namespace setup

#endif  // SETUP_COMMAND_LINE_H_
