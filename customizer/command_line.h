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
  SHOW,            // --show: print the block of program_name on stdout
  SET,             // --set: put the entries into the block of program_name
  USAGE,           // "?...": print the usage text, status 1
  UNKNOWN_OPTION,  // an unknown "-..." option: refused on stderr, status 1
  NO_ENTRIES,      // --set without a NAME=VALUE entry: refused, status 1
  BAD_LOCK_WAIT,   // --lock-wait= without seconds from 0 to 3600: refused
  BAD_DRIVE,       // --drive= without a drive setting: refused, status 1
  VERSION,         // --version, -V: print the version and licence, status 0
  HELP,            // --help, -h: print the usage text and options, status 0
};

struct CommandLine {
  Action action = Action::EDIT;
  // The file to open (EDIT, SHOW, SET), or the option as typed
  // (UNKNOWN_OPTION, BAD_LOCK_WAIT, BAD_DRIVE).
  std::string program_name;
  // SET: the NAME=VALUE entries.
  std::vector<std::string> entries;
  // True for --show and --set. Standard output then carries nothing but the
  // lines of the block, so the usage text goes to standard error.
  bool block_on_stdout = false;
  // How long a write-back waits for another program's lock (--lock-wait).
  int lock_wait_seconds = LOCK_WAIT_SECONDS;
  // The drives to mount or select (--drive), in the order given.
  std::vector<pc::DriveSetting> drives;
};

// Parses the arguments of one run. --lock-wait=SECONDS and any number of
// --drive=L:FOLDER and --drive=L: options (pc/drives.h) may come first, in
// any order, before everything else; the rest is then read as follows.
// Apart from these options, only the first argument is examined. An
// argument that starts with "-" (other than "-" alone) is an option, one
// that starts with "?" asks for the usage text, and any other is the
// program name, so a file named -x is reached as ./-x. When there is no
// such argument, the program name is PZ.EXE. "--" takes the next argument
// as the program name, whatever it starts with.
//
// --show takes the program name as its next argument. --set takes every
// further argument as an entry, except the last one when it holds no "=":
// that argument is the program name. Here too, a program name that starts
// with "?" asks for the usage text, and "--" ends the options: the argument
// after it is the program name, whatever it holds (after the entries of
// --set, even an "="). When there is no such argument, the program name is
// PZ.EXE.
CommandLine parse_command_line(const std::vector<std::string>& args);

// Returns what --help prints after the usage text, for the program invoked
// as name.
std::string options_text(std::string_view name);

// Returns the refusal of an unknown option, of --set without entries, or of
// a bad --lock-wait or --drive, for the program invoked as name. The text
// is "NAME: ..." followed by "Try 'NAME --help' ...".
std::string refusal_text(std::string_view name, const CommandLine& command);

}  // namespace customizer

#endif  // CUSTOMIZER_COMMAND_LINE_H_
