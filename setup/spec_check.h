#ifndef SETUP_SPEC_CHECK_H_
#define SETUP_SPEC_CHECK_H_

#include <string>
#include <vector>

#include "console/text_file.h"
#include "pc/machine.h"
#include "setup/setup_state.h"

namespace setup {

// What loading a file without the dialogue found, as --check reports it.
struct LoadReport {
  enum class Result {
    kLoaded,          // the file loaded, as Modify and Select load it
    kCannotOpen,      // it could not be opened (status)
    kRefused,         // the loader refused it
    kEmptySelection,  // it holds the empty selection, which Exit writes
  };
  Result result = Result::kLoaded;
  console::FileStatus status = console::kNoError;  // kCannotOpen
  // What --check counts as a problem: a file that does not load, and key
  // definitions the loader loses.
  bool problems = false;
  // The report's lines, "FILE:LINE: ..." or "FILE: ...", in the order of
  // the file's lines; without the summary.
  std::vector<std::string> lines;
  // Without problems: "FILE: 9600 baud, character mode, 2 key definitions".
  std::string summary;
};

// Loads the file name into state, which is as after the menu's reset, with
// the loader that Modify and Select use, and says what it found.
LoadReport LoadForReport(pc::Machine& machine, SetupState& state,
                         const std::string& name);

// The program's message for a file status, without its closing blank:
// "File not found".
std::string FileMessage(console::FileStatus status);

// setup --check FILE...: reads each specification file with the program's
// own loader, as Modify and Select load it, and writes on standard output
// one line for each problem, "FILE:LINE: what is wrong" ("FILE: ..." when
// it cannot be opened), one "FILE:LINE: warning: ..." for each line the
// loader reads otherwise than it is written, in the order of the lines
// (counted as an editor counts them), and for a file that loads one
// summary line, "FILE: 9600 baud, character mode, 2 key definitions"; the
// empty selection gets "FILE: the empty selection". Problems are what
// makes the loader refuse the file (a value a line does not take, a file
// that ends before its sixteenth value line, a line too long, a read that
// fails) and what loses key definitions when it loads (a number the key
// section reader cannot read, a table that the section overfills).
// Warnings are a number read without the characters after it and the key
// definition lines the loader changes. Writes no file. Returns 0 when no
// file has a problem, 1 otherwise.
int RunCheck(pc::Machine& machine, const std::vector<std::string>& files);

}  // namespace setup

#endif  // SETUP_SPEC_CHECK_H_
