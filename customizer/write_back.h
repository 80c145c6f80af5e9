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

// Writes block back in place, at the offset where the search found it in
// file. window is the search's window and must still hold the bytes as the
// search read them; the block is encoded into it and its 76 bytes are
// written from there. The file is closed whatever happens.
//
// Under an exclusive lock on the whole file, held from the checks to the
// write (another pztune's write-back waits for it), taken through wait
// (which waits a bounded time for another program's lock, and may let the
// user give up), it checks that
//   - the open file is still the file at its name (not replaced or moved
//     away meanwhile);
//   - it is still long enough to hold the whole block, so the write never
//     makes it longer;
//   - the bytes from the signature to the end of the block are still
//     exactly those the search read, so that a change made since (by
//     another pztune, a --set, a newer copy written over it) is never
//     undone.
// The block is then written through the very open file that was checked,
// at its offset. A lock or check that fails or finds a difference writes
// nothing and gives REWRITE_FAILED, as does a write that fails; a seek to
// the block that fails writes nothing and gives SEEK_FAILED; a lock that
// another program held for the whole wait, or a wait given up, writes
// nothing and gives LOCK_TIMED_OUT or GAVE_UP; UPDATED only once the 76
// bytes have reached the file and it closed cleanly. Where the file system
// cannot lock, the checks and the write go ahead without the lock. What
// the lock cannot hold off is a program that takes no lock and changes the
// file between the last check and the write.
WriteBackStatus write_back(ProgramFile& file, const SearchResult& found,
                           Window& window, const ConfigBlock& block,
                           LockWait& wait);

// The message that reports the status (%s for the program name); empty for
// GAVE_UP, which ends as F10 does, without a word.
std::string_view write_back_message(WriteBackStatus status);

}  // namespace customizer

#endif  // CUSTOMIZER_WRITE_BACK_H_
