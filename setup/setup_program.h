#ifndef SETUP_SETUP_PROGRAM_H_
#define SETUP_SETUP_PROGRAM_H_

#include "console/file_lock.h"
#include "pc/machine.h"

namespace setup {

// Runs the whole of setup on machine: it shows the banner, silences
// Ctrl-Break, and runs the Function Selection Menu until a specification is
// selected or the user leaves (which writes the empty selection). Returns
// the exit status, which is 0: the program ends in the ordinary way on every
// path. Each call is a new run with its own state. A save waits up to
// console::kLockWaitSeconds for another program to release its lock on the
// file that the save replaces.
int RunSetup(pc::Machine& machine);
// Does the same as RunSetup, with a wait of lockWait seconds (--lock-wait).
int RunSetupWithLockWait(pc::Machine& machine, int lockWait);

}  // namespace setup

#endif  // SETUP_SETUP_PROGRAM_H_
