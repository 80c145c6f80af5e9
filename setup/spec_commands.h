#ifndef SETUP_SPEC_COMMANDS_H_
#define SETUP_SPEC_COMMANDS_H_

#include <string>
#include <string_view>
#include <vector>

#include "console/file_lock.h"
#include "pc/machine.h"

namespace setup {

// The commands that work on specification files from the command line,
// without the dialogue. Each one loads FILE as Modify and Select load it.
// What the loader reports about the file (in the words that --check uses)
// goes to standard error, and so do the other messages. Every line starts
// with the name that the program was started by:
// "termsetup: BAD.SPC:4: ...". The exit statuses are 0 when the command
// succeeded, 1 when FILE cannot be opened (or, for --set, for a bad entry),
// 3 when FILE is not a valid specification file (with the message
// "NAME: FILE: not a valid specification file" as well), and 4 when writing
// failed.
inline constexpr int kNotValidStatus = 3;
inline constexpr int kWriteFailedStatus = 4;

// Runs --show FILE: writes the specification as SpecLines
// (setup/spec_text.h) on standard output, one on each line.
int RunShow(pc::Machine& machine, const std::string& file,
            std::string_view name);

// Runs --set NAME=VALUE ... FILE. Applies the entries as SetSpecEntries
// applies them, to FILE or, when FILE does not exist, to the defaults, and
// writes the file as the dialogue saves it: a new file beside it, read
// back, then renamed over it. For bad entries, writes one line each,
// "NAME: ENTRY: reason", writes no file, and returns status 1.
//
// The command holds the lock of FILE (console::FileLock) for the whole of
// its work, from the read to the rename, so that two --set run at the same
// time both apply, one after the other. A new FILE is given its name only
// while no file has it; when a file came there in the meantime, the
// entries go into that file. While another program holds the lock, the
// command waits up to lockWait seconds, then writes "NAME: FILE: still
// locked by another program after N seconds; nothing written" and ends with
// status 4. Where the file system cannot lock, the command goes on without
// the lock, and the file is then only compared before the rename.
int RunSet(pc::Machine& machine, const std::vector<std::string>& entries,
           const std::string& file, std::string_view name,
           int lockWait = console::kLockWaitSeconds);

// Returns what --set writes after the name of the program and the file
// when it did not get the lock within seconds.
std::string LockHeldText(int seconds);

// Runs --select FILE: writes ZU$$ZI.SET from FILE as menu choice 1 writes
// it. As with menu choice 1, a failed write leaves the empty selection
// there.
int RunSelect(pc::Machine& machine, const std::string& file,
              std::string_view name);

}  // namespace setup

#endif  // SETUP_SPEC_COMMANDS_H_
