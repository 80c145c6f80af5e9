#ifndef SETUP_SPEC_CHECK_H_
#define SETUP_SPEC_CHECK_H_

#include <string>
#include <vector>

#include "pc/machine.h"

namespace setup {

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
