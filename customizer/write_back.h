#ifndef CUSTOMIZER_WRITE_BACK_H_
#define CUSTOMIZER_WRITE_BACK_H_

#include <string_view>

#include "customizer/block_search.h"
#include "customizer/config_block.h"
#include "customizer/lock_wait.h"
#include "customizer/program_file.h"

namespace customizer {

enum class WriteBackStatus {
  UPDATED,
  SEEK_FAILED,
  REWRITE_FAILED,
  LOCK_TIMED_OUT,  // another program held the lock for the whole wait
  GAVE_UP,         // the user gave up the wait for the lock
};

// Writes block back in place, at the offset in file where the search found
// it. window is the search's window and must still hold the bytes as the
// search read them; the block is encoded into it, and its 76 bytes are
// written from there. The file is closed whatever happens.
//
// The checks and the write run under an exclusive lock on the whole file,
// which is held from the checks to the write; the write-back of another
// pztune waits for it. The lock is taken through wait, which waits a
// bounded time for another program's lock and may let the user give up.
// Under the lock, write_back checks that
//   - the open file is still the file at its name, and has not been
//     replaced or moved away meanwhile;
//   - the file is still long enough to hold the whole block, so that the
//     write never makes it longer;
//   - the bytes from the signature to the end of the block are still
//     exactly those that the search read, so that a change made since then
//     (by another pztune, by a --set, or by a newer copy written over the
//     file) is never undone.
// The block is then written through the same open file that was checked,
// at its offset.
//
// A lock or check that fails or finds a difference writes nothing and
// gives REWRITE_FAILED, and so does a write that fails. A seek to the block
// that fails writes nothing and gives SEEK_FAILED. A lock that another
// program held for the whole wait, or a wait that the user gave up, writes
// nothing and gives LOCK_TIMED_OUT or GAVE_UP. The status is UPDATED only
// once the 76 bytes have reached the file and the file has closed cleanly.
// Where the file system cannot lock, the checks and the write go ahead
// without the lock. The lock cannot hold off a program that takes no lock
// and changes the file between the last check and the write.
WriteBackStatus write_back(ProgramFile& file, const SearchResult& found,
                           Window& window, const ConfigBlock& block,
                           LockWait& wait);

// Returns the message that reports status, with %s for the program name.
// The message is empty for GAVE_UP, which ends the run silently, as F10
// does.
std::string_view write_back_message(WriteBackStatus status);

}  // namespace customizer

#endif  // CUSTOMIZER_WRITE_BACK_H_
