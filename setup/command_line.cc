#include "setup/command_line.h"

#include "host/host_options.h"
#include "pc/assert.h"
#include "pc/dos.h"
#include "setup/setup_program.h"
#include "setup/spec_check.h"
#include "setup/spec_commands.h"
#include "setup/terminal_values.h"

namespace setup {
namespace {

constexpr char kAbout[] =
    "\n"
    "Creates, modifies and selects terminal emulator specification files\n"
    "through a question-and-answer dialogue, and writes the selected one as\n"
    "ZU$$ZI.SET in the current directory of the current drive. With\n"
    "standard input not a terminal, its lines are the answers.\n"
    "\n"
    "Without the dialogue:\n"
    "  --show FILE    print FILE's values and key definitions, one NAME=VALUE\n"
    "                 a line (line_speed=9600, parity=1* for a fixed value,\n"
    "                 key.F1=LOGON\\xE6)\n"
    "  --set NAME=VALUE ... FILE\n"
    "                 change those values and key definitions and save FILE\n"
    "                 as the dialogue saves it (a new FILE starts from the\n"
    "                 defaults; key.NAME= with nothing after it removes one)\n"
    "  --select FILE  write FILE as ZU$$ZI.SET, as menu choice 1 does\n"
    "  --check FILE...\n"
    "                 check specification files as they load: each problem\n"
    "                 as FILE:LINE:, or a summary line\n"
    "  --lock-wait=SECONDS\n"
    "                 before a save replaces a file, wait at most SECONDS\n"
    "                 (0 to 3600, default 10) for another program's lock on\n"
    "                 it\n"
    "  --drive=L:FOLDER\n"
    "                 make the host folder FOLDER the PC's drive L: (at first\n"
    "                 C: is the current folder and the current drive, and no\n"
    "                 other drive has a disk); --drive=L: makes L: the\n"
    "                 current drive, the drive of every name without one;\n"
    "                 both apply after DOSUTILS_DRIVES\n";
constexpr char kOptionsOrder[] =
    "--lock-wait and --drive come before the other arguments.\n";

// Returns the usage lines and the text about the program, with the value
// names in the order of the file, as lines of at most 76 characters.
std::string HelpText(const std::string& n) {
  const std::string usage = "       " + n + " ";
  const std::string drives = "[--drive=L:FOLDER]... ";
  const std::string lines = n + " " + drives + "[--lock-wait=SECONDS]\n" +
                            usage + "[--help | --version]\n" +  //
                            usage + drives + "--show FILE\n" +  //
                            usage + drives + "[--lock-wait=SECONDS] --set " +
                            "NAME=VALUE ...\n" +
                            std::string(usage.size() + 4, ' ') + "FILE\n" +  //
                            usage + drives + "--select FILE\n" +             //
                            usage + drives + "--check FILE...\n";
  std::string text = kAbout;
  text += pc::kStandardOptionLines;
  text += kOptionsOrder;
  text += "\nThe value names, in the order of the file:\n";
  // The text is appended piece by piece, because g++ 12 warns (-Wrestrict)
  // about the copies that it inlines when a literal is assigned or
  // prepended.
  std::string line;
  for (const ValueLine& row : kValueLines) {
    if (!line.empty() && line.size() + row.name.size() > 74) {
      text += ' ';
      text += line;
      text += '\n';
      line.clear();
    }
    line += ' ';
    line += row.name;
  }
  text += ' ';
  text += line;
  text +=
      "\nand key.NAME for each key, named as the Key Definition Menu names "
      "it.\n"
      "Every argument after -- is a file, whatever it starts with or holds.\n";
  return pc::HelpText(lines, text);
}

constexpr char kEndOfOptions[] = "--";

CommandLine Refused(const std::string& why) {
  return {Action::kBadArgument, why, {}, {}};
}

// What follows a command: its arguments before the first "--", and the
// arguments after it, which are files whatever they look like.
struct Operands {
  std::vector<std::string> before;
  std::vector<std::string> after;
  bool ended = false;  // Whether there was a "--".
  std::vector<std::string> all() const {
    std::vector<std::string> both = before;
    both.insert(both.end(), after.begin(), after.end());
    return both;
  }
};

Operands OperandsOf(const std::vector<std::string>& args) {
  Operands o;
  for (size_t i = 1; i < args.size(); ++i) {
    if (!o.ended && args[i] == kEndOfOptions) {
      o.ended = true;
    } else {
      (o.ended ? o.after : o.before).push_back(args[i]);
    }
  }
  return o;
}

// Parses --show FILE and --select FILE.
CommandLine OneFile(Action action, const std::vector<std::string>& args) {
  const std::vector<std::string> files = OperandsOf(args).all();
  if (files.empty()) return Refused(args[0] + " needs a file");
  if (files.size() > 1) {
    return Refused("extra operand '" + files[1] + "' (" + args[0] +
                   " takes one file)");
  }
  return {action, "", files, {}};
}

// Parses --set NAME=VALUE ... FILE, or --set NAME=VALUE ... -- FILE, where
// FILE may hold a "=".
CommandLine SetCommand(const std::vector<std::string>& args) {
  Operands o = OperandsOf(args);
  if (!o.ended) {
    if (o.before.empty() || o.before.back().find('=') != std::string::npos) {
      return Refused("--set needs a file after its NAME=VALUE entries");
    }
    o.after.push_back(o.before.back());
    o.before.pop_back();
  }
  if (o.after.empty()) {
    return Refused("--set needs a file after its NAME=VALUE entries");
  }
  if (o.after.size() > 1) {
    return Refused("extra operand '" + o.after[1] + "' (--set takes one file)");
  }
  if (o.before.empty()) return Refused("--set needs NAME=VALUE entries");
  return {Action::kSet, "", o.after, o.before};
}

// Returns the whole number of seconds from 0 to kMaxLockWaitSeconds that
// text gives, or -1.
int LockWaitOf(std::string_view text) {
  if (text.empty() || text.size() > 4) return -1;
  int seconds = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    seconds = seconds * 10 + (c - '0');
  }
  return seconds <= console::kMaxLockWaitSeconds ? seconds : -1;
}

constexpr std::string_view kLockWaitOption = "--lock-wait=";
constexpr std::string_view kDriveOption = "--drive=";

// Mounts and selects the drives of --drive in their order.
void UseDrives(pc::Machine& machine,
               const std::vector<pc::DriveSetting>& drives) {
  for (const pc::DriveSetting& drive : drives) {
    if (drive.folder.empty()) {
      machine.dos().SelectDrive(drive.drive);
      continue;
    }
    pc::FileError error;
    const bool mounted =
        machine.dos().MountDrive(drive.drive, drive.folder, &error);
    // The command line takes only the folders that a drive can have.
    DOSUTILS_ASSERT(mounted);
  }
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  if (!args.empty() && args[0].starts_with(kDriveOption)) {
    pc::DriveSetting drive;
    if (!pc::ParseDriveSetting(
            std::string_view(args[0]).substr(kDriveOption.size()), &drive)) {
      return Refused("invalid drive '" + args[0] + "' (" +
                     pc::kDriveSettingForm + ")");
    }
    CommandLine rest = ParseCommandLine(
        std::vector<std::string>(args.begin() + 1, args.end()));
    rest.drives.insert(rest.drives.begin(), drive);
    return rest;
  }
  if (!args.empty() && args[0].starts_with(kLockWaitOption)) {
    const int seconds =
        LockWaitOf(std::string_view(args[0]).substr(kLockWaitOption.size()));
    if (seconds < 0) {
      return Refused("invalid lock wait '" + args[0] + "' (seconds from 0 to " +
                     std::to_string(console::kMaxLockWaitSeconds) + ")");
    }
    CommandLine rest = ParseCommandLine(
        std::vector<std::string>(args.begin() + 1, args.end()));
    rest.lockWaitSeconds = seconds;
    return rest;
  }
  if (args.empty()) return {Action::kDialogue, "", {}, {}};
  const std::string& first = args[0];
  if (first == kEndOfOptions) {
    if (args.size() == 1) return {Action::kDialogue, "", {}, {}};
    return Refused("extra operand '" + args[1] + "' (the dialogue takes none)");
  }
  switch (pc::StandardOptionOf(first)) {
    case pc::StandardOption::kVersion:
      return {Action::kVersion, "", {}, {}};
    case pc::StandardOption::kHelp:
      return {Action::kHelp, "", {}, {}};
    case pc::StandardOption::kNone:
      break;
  }
  if (first == "--check") {
    const std::vector<std::string> files = OperandsOf(args).all();
    if (files.empty()) return Refused("--check needs at least one file");
    return {Action::kCheck, "", files, {}};
  }
  if (first == "--show") return OneFile(Action::kShow, args);
  if (first == "--select") return OneFile(Action::kSelect, args);
  if (first == "--set") return SetCommand(args);
  if (first.size() > 1 && first[0] == '-') {
    return Refused("unknown option '" + first + "'");
  }
  return Refused("extra operand '" + first + "' (the dialogue takes none)");
}

bool WithoutDialogue(Action action) {
  return action == Action::kCheck || action == Action::kShow ||
         action == Action::kSet || action == Action::kSelect;
}

int RunSetupCommand(pc::Machine& machine, const std::vector<std::string>& args,
                    std::string_view name) {
  const std::string n(name);
  const CommandLine command = ParseCommandLine(args);
  UseDrives(machine, command.drives);
  switch (command.action) {
    case Action::kDialogue:
      return RunSetupWithLockWait(machine, command.lockWaitSeconds);
    case Action::kVersion:
      machine.dos().WriteStream(pc::Dos::kStdout, pc::VersionText(name));
      return 0;
    case Action::kHelp:
      machine.dos().WriteStream(pc::Dos::kStdout, HelpText(n));
      return 0;
    case Action::kCheck:
      return RunCheck(machine, command.files);
    case Action::kShow:
      return RunShow(machine, command.files[0], name);
    case Action::kSet:
      return RunSet(machine, command.entries, command.files[0], name,
                    command.lockWaitSeconds);
    case Action::kSelect:
      return RunSelect(machine, command.files[0], name);
    case Action::kBadArgument:
      break;
  }
  machine.dos().WriteStream(pc::Dos::kStderr,
                            pc::RefusalText(name, command.refusal));
  return 1;
}

}  // namespace setup
