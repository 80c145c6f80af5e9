#ifndef SETUP_SPEC_CHECK_H_
#define SETUP_SPEC_CHECK_H_

#include <string>
#include <vector>

#include "pc/machine.h"

namespace setup {

// setup --check FILE...: reads each specification file with the program's
// own loader, as Modify and Select load it, and writes on standard output
// one line for each problem, "FILE:LINE: what is wrong" ("FILE: ..." when
// it cannot be opened), or for a file without problems one summary line,
// "FILE: 9600 baud, character mode, 2 key definitions". Problems are what
// makes the loader refuse the file (a value a line does not take, a file
// that ends before its sixteenth value line, a read that fails) and what
// loses key definitions when it loads (a number the key section reader
// cannot read, a section too big for the table). Writes no file. Returns 0
// when every file is without problems, 1 otherwise.
int RunCheck(pc::Machine& machine, const std::vector<std::string>& files);

}  // namespace setup

#endif  // SETUP_SPEC_CHECK_H_
