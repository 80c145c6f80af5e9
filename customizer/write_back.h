#ifndef CUSTOMIZER_WRITE_BACK_H_
#define CUSTOMIZER_WRITE_BACK_H_

#include <string_view>

#include "customizer/block_search.h"
#include "customizer/config_block.h"
#include "customizer/program_file.h"

namespace customizer {

enum class WriteBackStatus { kUpdated, kSeekFailed, kRewriteFailed };

// Writes block back in place, at the offset where the search found it in
// file: the block is encoded into window, the search's window, and its 76
// bytes are written from there. The file is closed whatever happens. Before anything is written it
// checks that the found block is still there:
//   - the open file is still the file at its name (not replaced or moved
//     away meanwhile);
//   - it is still long enough to hold the whole block, so the write never
//     extends it;
//   - the CONFIG_SIGNATURE bytes still stand where the search found them.
// A failed or impossible check writes nothing and gives kRewriteFailed;
// then seeking to the block gives kSeekFailed; kUpdated only once the 76
// bytes have reached the file and it closed cleanly.
WriteBackStatus write_back(ProgramFile& file, const SearchResult& found,
                           Window& window, const ConfigBlock& block);

// The message that reports the status (%s for the program name).
std::string_view write_back_message(WriteBackStatus status);

}  // namespace customizer

#endif  // CUSTOMIZER_WRITE_BACK_H_
