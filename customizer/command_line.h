#ifndef CUSTOMIZER_COMMAND_LINE_H_
#define CUSTOMIZER_COMMAND_LINE_H_

#include <string>
#include <string_view>
#include <vector>

#include "customizer/lock_wait.h"
#include "pc/drives.h"

namespace customizer {

// What one run of pztune does.
enum class Action {
  EDIT,            // open program_name and show the form
  SHOW,            // --show: program_name's block as text on stdout
  SET,             // --set: entries into program_name's block
  USAGE,           // "?...": the usage text, status 1
  UNKNOWN_OPTION,  // "-..." not known: refused on stderr, status 1
  NO_ENTRIES,      // --set without a NAME=VALUE entry: refused, status 1
  BAD_LOCK_WAIT,   // --lock-wait= without seconds from 0 to 3600: refused
  BAD_DRIVE,       // --drive= without a drive setting: refused, status 1
  VERSION,         // --version, -V: the version and licence, status 0
  HELP,            // --help, -h: the usage text and the options, status 0
};

struct CommandLine {
  Action action = Action::EDIT;
  // The file to open (EDIT, SHOW, SET), or the option as typed
  // (UNKNOWN_OPTION, BAD_LOCK_WAIT, BAD_DRIVE).
  std::string program_name;
  // SET: the NAME=VALUE entries.
  std::vector<std::string> entries;
  // --show or --set: standard output carries the block's lines alone, so
  // the usage text goes to standard error.
  bool block_on_stdout = false;
  // How long a write-back waits for another program's lock (--lock-wait).
  int lock_wait_seconds = LOCK_WAIT_SECONDS;
  // The drives to mount or select (--drive), in the order given.
  std::vector<pc::DriveSetting> drives;
};

// --lock-wait=SECONDS and any number of --drive=L:FOLDER and --drive=L:
// (pc/drives.h) may come first, in any order, before everything else; the
// rest is then read as below. Apart from them, only the first argument is
// looked at. One that starts with "-" (but "-"
// alone) is an option, one that starts with "?" asks for the usage text,
// and any other is the program name (so a file named -x is reached as
// ./-x); without one the program name is PZ.EXE. "--" takes the next
// argument as the program name, whatever it starts with.
//
// --show takes the program name as its next argument, --set takes every
// further argument as an entry, but the last when it holds no "=", which is
// the program name. A program name that starts with "?" asks for the usage
// text there too. "--" ends the options there as well: the argument after
// it is the program name, whatever it holds (after --set's entries, an "="
// too), and without one the program name is PZ.EXE.
CommandLine parse_command_line(const std::vector<std::string>& args);

// What --help prints after the usage text, for the program invoked as name.
std::string options_text(std::string_view name);

// The refusal of an unknown option or of --set without entries, for the
// program invoked as name: "NAME: ..." and "Try 'NAME --help' ...".
std::string refusal_text(std::string_view name, const CommandLine& command);

}  // namespace customizer

#endif  // CUSTOMIZER_COMMAND_LINE_H_
