#ifndef SETUP_SETUP_PROGRAM_H_
#define SETUP_SETUP_PROGRAM_H_

#include "pc/machine.h"

namespace setup {

// The whole of setup on machine: the banner, Ctrl-Break silenced, and the
// Function Selection Menu until a specification is selected or the user
// leaves (which writes the empty selection). Returns the exit status, 0:
// the program ends in the ordinary way on every path. Each call is a fresh
// run with its own state.
int RunSetup(pc::Machine& machine);

}  // namespace setup

#endif  // SETUP_SETUP_PROGRAM_H_
