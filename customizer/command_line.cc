#include "customizer/command_line.h"

#include <algorithm>
#include <utility>

#include "host/host_options.h"

namespace customizer {
namespace {

constexpr char DEFAULT_PROGRAM[] = "PZ.EXE";
constexpr std::string_view LOCK_WAIT_OPTION = "--lock-wait=";
constexpr std::string_view DRIVE_OPTION = "--drive=";

bool asks_for_usage(const std::string& name) {
  return !name.empty() && name[0] == '?';
}

CommandLine command(Action action, std::string name = "",
                    std::vector<std::string> entries = {},
                    bool block_on_stdout = false) {
  return {action,          std::move(name),   std::move(entries),
          block_on_stdout, LOCK_WAIT_SECONDS, {}};
}

// Returns the whole seconds from 0 to MAX_LOCK_WAIT_SECONDS that text
// gives, or -1 when it gives none.
int lock_wait_of(std::string_view text) {
  if (text.empty() || text.size() > 4) return -1;
  int seconds = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    seconds = seconds * 10 + (c - '0');
  }
  return seconds <= MAX_LOCK_WAIT_SECONDS ? seconds : -1;
}

bool is_option(const std::string& arg) {
  return arg.size() > 1 && arg[0] == '-';
}

constexpr char END_OF_OPTIONS[] = "--";

CommandLine show_command(const std::vector<std::string>& args) {
  // After "--" the next argument is the program name, whatever it is.
  if (args.size() > 1 && args[1] == END_OF_OPTIONS) {
    return command(Action::SHOW, args.size() > 2 ? args[2] : DEFAULT_PROGRAM,
                   {}, true);
  }
  const std::string name = args.size() > 1 ? args[1] : DEFAULT_PROGRAM;
  if (asks_for_usage(name)) return command(Action::USAGE, "", {}, true);
  return command(Action::SHOW, name, {}, true);
}

CommandLine set_command(const std::vector<std::string>& args) {
  const auto end =
      std::find(args.begin() + 1, args.end(), std::string(END_OF_OPTIONS));
  std::vector<std::string> entries(args.begin() + 1, end);
  std::string name = DEFAULT_PROGRAM;
  if (end != args.end()) {
    // The argument after "--" is the program name, even when it holds an
    // "=".
    if (end + 1 != args.end()) name = *(end + 1);
  } else if (!entries.empty() &&
             entries.back().find('=') == std::string::npos) {
    name = entries.back();
    entries.pop_back();
    if (asks_for_usage(name)) return command(Action::USAGE, "", {}, true);
  }
  if (entries.empty()) return command(Action::NO_ENTRIES, "", {}, true);
  return command(Action::SET, name, entries, true);
}

}  // namespace

CommandLine parse_command_line(const std::vector<std::string>& args) {
  if (!args.empty() && args[0].starts_with(DRIVE_OPTION)) {
    pc::DriveSetting drive;
    if (!pc::ParseDriveSetting(
            std::string_view(args[0]).substr(DRIVE_OPTION.size()), &drive)) {
      return command(Action::BAD_DRIVE, args[0]);
    }
    CommandLine rest = parse_command_line(
        std::vector<std::string>(args.begin() + 1, args.end()));
    rest.drives.insert(rest.drives.begin(), drive);
    return rest;
  }
  if (!args.empty() && args[0].starts_with(LOCK_WAIT_OPTION)) {
    const int seconds =
        lock_wait_of(std::string_view(args[0]).substr(LOCK_WAIT_OPTION.size()));
    if (seconds < 0) return command(Action::BAD_LOCK_WAIT, args[0]);
    CommandLine rest = parse_command_line(
        std::vector<std::string>(args.begin() + 1, args.end()));
    rest.lock_wait_seconds = seconds;
    return rest;
  }
  if (args.empty()) return command(Action::EDIT, DEFAULT_PROGRAM, {});
  const std::string& first = args[0];
  if (asks_for_usage(first)) return command(Action::USAGE, "", {});
  if (first == END_OF_OPTIONS) {
    if (args.size() < 2) return command(Action::EDIT, DEFAULT_PROGRAM, {});
    return command(Action::EDIT, args[1], {});
  }
  if (is_option(first)) {
    switch (pc::StandardOptionOf(first)) {
      case pc::StandardOption::kVersion:
        return command(Action::VERSION);
      case pc::StandardOption::kHelp:
        return command(Action::HELP);
      case pc::StandardOption::kNone:
        break;
    }
    if (first == "--show") return show_command(args);
    if (first == "--set") return set_command(args);
    return command(Action::UNKNOWN_OPTION, first, {});
  }
  return command(Action::EDIT, first, {});
}

std::string options_text(std::string_view name) {
  const std::string n(name);
  const std::string drives = " [--drive=L:FOLDER]...";
  const std::string usage =
      n + drives + " [--lock-wait=SECONDS] [program-name]\n" + "       " + n +
      drives + " --show [program-name]\n" + "       " + n + drives +
      " [--lock-wait=SECONDS] --set NAME=VALUE ...\n" +
      std::string(n.size() + 12, ' ') + "[program-name]\n";
  const std::string options =
      "\nOptions:\n"
      "  --show         print the block as NAME=VALUE lines\n"
      "  --set          set keys (Help=F1) and bytes (normal_attr=1e) by "
      "those names\n"
      "  --lock-wait=SECONDS\n"
      "                 before writing, wait at most SECONDS (0 to 3600, "
      "default " +
      std::to_string(LOCK_WAIT_SECONDS) +
      ")\n"
      "                 for another program's lock on the file\n"
      "  --drive=L:FOLDER\n"
      "                 make the host folder FOLDER the PC's drive L: (at "
      "first C:\n"
      "                 is the current folder and the current drive, and "
      "no other\n"
      "                 drive has a disk); --drive=L: makes L: the current "
      "drive,\n"
      "                 the drive of every name without one; both apply "
      "after\n"
      "                 DOSUTILS_DRIVES\n" +
      std::string(pc::kStandardOptionLines) +
      "--lock-wait and --drive come before the other arguments.\n"
      "A program name that starts with - is given as ./-name, or after "
      "--.\n";
  return "\n" + pc::HelpText(usage, options);
}

std::string refusal_text(std::string_view name, const CommandLine& refused) {
  std::string problem;
  if (refused.action == Action::NO_ENTRIES) {
    problem = "--set needs NAME=VALUE entries";
  } else if (refused.action == Action::BAD_DRIVE) {
    problem = "invalid drive '" + refused.program_name + "' (" +
              pc::kDriveSettingForm + ")";
  } else if (refused.action == Action::BAD_LOCK_WAIT) {
    problem = "invalid lock wait '" + refused.program_name +
              "' (seconds from 0 to " + std::to_string(MAX_LOCK_WAIT_SECONDS) +
              ")";
  } else {
    problem = "unknown option '" + refused.program_name + "'";
  }
  return pc::RefusalText(name, problem);
}

}  // namespace customizer
