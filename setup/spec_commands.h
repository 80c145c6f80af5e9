#ifndef SETUP_SPEC_COMMANDS_H_
#define SETUP_SPEC_COMMANDS_H_

#include <string>
#include <string_view>
#include <vector>

#include "console/file_lock.h"
#include "pc/machine.h"

namespace setup {

// Specification files from the command line, without the dialogue. Each
// loads FILE as Modify and Select load it; what the loader reports about
// it (as --check words it) goes to standard error, every line after the
// name the program was started by ("termsetup: BAD.SPC:4: ..."), and so do
// the other messages. Exit statuses: 0 done, 1 FILE cannot be opened (or,
// for --set, a bad entry), 3 FILE is no valid specification file (then
// also "NAME: FILE: not a valid specification file"), 4 writing failed.
inline constexpr int kNotValidStatus = 3;
inline constexpr int kWriteFailedStatus = 4;

// --show FILE: the specification as SpecLines (setup/spec_text.h) on
// standard output, one a line.
int RunShow(pc::Machine& machine, const std::string& file,
            std::string_view name);

// --set NAME=VALUE ... FILE: the entries applied as SetSpecEntries applies
// them to FILE, or to the defaults when FILE does not exist, and the file
// written as the dialogue saves it (a new file beside it, read back, then
// renamed over it). A bad entry: one line each, "NAME: ENTRY: reason",
// nothing written, status 1.
//
// The whole of it, from the read to the rename, holds FILE's lock
// (console::FileLock), so that two --set at once both apply, one after the
// other; a new FILE is given its name only while no file has it, and when
// one came meanwhile the entries go into that one. While another program
// holds the lock, it waits up to lockWait seconds, then says "NAME: FILE:
// still locked by another program after N seconds; nothing written" and
// ends with status 4. Where the file system cannot lock, it goes on
// without: the file is then only compared before the rename.
int RunSet(pc::Machine& machine, const std::vector<std::string>& entries,
           const std::string& file, std::string_view name,
           int lockWait = console::kLockWaitSeconds);

// What --set says after the program's name and the file when the lock did
// not come within seconds.
std::string LockHeldText(int seconds);

// --select FILE: ZU$$ZI.SET written from FILE as menu choice 1 writes it
// (a failed write leaves the empty selection there, as it does there).
int RunSelect(pc::Machine& machine, const std::string& file,
              std::string_view name);

}  // namespace setup

#endif  // SETUP_SPEC_COMMANDS_H_
