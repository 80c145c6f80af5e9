#ifndef SETUP_SETUP_PROGRAM_H_
#define SETUP_SETUP_PROGRAM_H_

#include "console/file_lock.h"
#include "pc/machine.h"

namespace setup {

// The whole of setup on machine: the banner, Ctrl-Break silenced, and the
// Function Selection Menu until a specification is selected or the user
// leaves (which writes the empty selection). Returns the exit status, 0:
// the program ends in the ordinary way on every path. Each call is a fresh
// run with its own state. A save waits up to console::kLockWaitSeconds for
// another program's lock on the file it replaces.
int RunSetup(pc::Machine& machine);
// The same with a wait of lockWait seconds (--lock-wait).
int RunSetupWithLockWait(pc::Machine& machine, int lockWait);

}  // namespace setup

#endif  // SETUP_SETUP_PROGRAM_H_
