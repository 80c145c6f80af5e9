#ifndef SETUP_SPEC_CHECK_H_
#define SETUP_SPEC_CHECK_H_

#include <string>
#include <vector>

#include "console/text_file.h"
#include "pc/machine.h"
#include "setup/setup_state.h"

namespace setup {

// What loading a file without the dialogue found, in the form that --check
// reports.
struct LoadReport {
  enum class Result {
    kLoaded,          // The file loaded, as Modify and Select load it.
    kCannotOpen,      // The file could not be opened (see status).
    kRefused,         // The loader refused the file.
    kEmptySelection,  // The file holds the empty selection that Exit writes.
  };
  Result result = Result::kLoaded;
  // For kCannotOpen, the status of the failed open.
  console::FileStatus status = console::kNoError;
  // Whether the file has what --check counts as a problem: it does not
  // load, or the loader loses key definitions.
  bool problems = false;
  // The lines of the report, "FILE:LINE: ..." or "FILE: ...", in the order
  // of the lines of the file. The summary is not among them.
  std::vector<std::string> lines;
  // The summary when there are no problems, such as
  // "FILE: 9600 baud, character mode, 2 key definitions".
  std::string summary;
};

// Loads the file name into state, which holds what the reset of the menu
// leaves, with the loader that Modify and Select use. Returns what the
// load found.
LoadReport LoadForReport(pc::Machine& machine, SetupState& state,
                         const std::string& name);

// Returns the message of the program for a file status, without its closing
// blank: "File not found".
std::string FileMessage(console::FileStatus status);

// Runs setup --check FILE... and reads each specification file with the
// loader of the program itself, as Modify and Select load it, and writes
// these lines on standard output:
// - one line for each problem, "FILE:LINE: what is wrong" ("FILE: ..." when
//   the file cannot be opened);
// - one "FILE:LINE: warning: ..." for each line that the loader reads
//   differently from how it is written;
// - for a file that loads, one summary line, such as
//   "FILE: 9600 baud, character mode, 2 key definitions";
//   the empty selection gets "FILE: the empty selection".
// The problems and the warnings come in the order of the lines of the file
// (counted as an editor counts them).
//
// Problems are what makes the loader refuse the file (a value that a line
// does not take, a file that ends before its sixteenth value line, a line
// that is too long, a read that fails), and what loses key definitions
// when the file loads (a number that the key section reader cannot read, a
// table that the section overfills). Warnings are a number read without the
// characters after it, and the key definition lines that the loader
// changes. Writes no file. Returns 0 when no file has a problem, and 1
// otherwise.
int RunCheck(pc::Machine& machine, const std::vector<std::string>& files);

}  // namespace setup

#endif  // SETUP_SPEC_CHECK_H_
