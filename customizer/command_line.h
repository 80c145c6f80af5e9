#ifndef CUSTOMIZER_COMMAND_LINE_H_
#define CUSTOMIZER_COMMAND_LINE_H_

#include <string>
#include <string_view>
#include <vector>

namespace customizer {

// What one run of pztune does.
enum class Action {
  kEdit,           // open program_name and show the form
  kShow,           // --show: program_name's block as text on stdout
  kSet,            // --set: entries into program_name's block
  kUsage,          // "?...": the usage text, status 1
  kUnknownOption,  // "--..." not known: "Parameter error", the usage, status 1
  kVersion,        // --version: the version line, status 0
  kHelp,           // --help: the usage text and the options, status 0
};

struct CommandLine {
  Action action = Action::kEdit;
  // The file to open (kEdit, kShow, kSet), or the option as typed
  // (kUnknownOption).
  std::string program_name;
  // kSet: the NAME=VALUE entries.
  std::vector<std::string> entries;
};

// Only the first argument is looked at. One that starts with "--" is an
// option, one that starts with "?" asks for the usage text, and any other
// is the program name (so a file named --x is reached as ./--x); without
// one the program name is PZ.EXE.
//
// --show takes the program name as its next argument, --set takes every
// further argument as an entry, but the last when it holds no "=", which is
// the program name. A program name that starts with "?" asks for the usage
// text there too, and so does --set without an entry.
CommandLine parse_command_line(const std::vector<std::string>& args);

// --version's line: "pztune (dosutils) <version>\n".
std::string version_text();

// What --help prints after the usage text.
extern const std::string_view kOptionsText;

}  // namespace customizer

#endif  // CUSTOMIZER_COMMAND_LINE_H_
