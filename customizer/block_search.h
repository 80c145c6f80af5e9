#ifndef CUSTOMIZER_BLOCK_SEARCH_H_
#define CUSTOMIZER_BLOCK_SEARCH_H_

#include <array>
#include <cstddef>
#include <cstdint>

#include "customizer/config_block.h"
#include "pc/dos.h"

namespace customizer {

enum class SearchStatus { FOUND, SEEK_FAILED, READ_FAILED };

struct SearchResult {
  SearchStatus status = SearchStatus::READ_FAILED;
  uint32_t search_position = 0;  // file offset of the window that matched
  size_t block_index = 0;        // the block's first byte in that window
};

using Window = std::array<uint8_t, WINDOW_SIZE>;

inline constexpr size_t DEFAULT_READ_AHEAD = 64 * 1024;

// Searches the open file for CONFIG_SIGNATURE, window by window. The first
// match, at the lowest file offset, wins. On a match, window holds the
// WINDOW_SIZE bytes at search_position, which include the whole block. The
// search ends without a match (READ_FAILED) at the first window that cannot
// be read whole or that would lie beyond a 32-bit offset. The status is
// SEEK_FAILED when seeking to a window fails.
//
// To save calls, the file is read read_ahead bytes at a time (0 means
// DEFAULT_READ_AHEAD). Each piece starts at a window, and all the windows
// inside a piece are searched at once. The windows, the positions tried and
// the outcome are the same as if each window were sought and read on its
// own. When reading a piece fails (including its seek), the windows in it
// are read one at a time, so that only a window that cannot itself be read
// ends the search.
SearchResult search_config_block(pc::Dos& dos, int handle, Window& window,
                                 size_t read_ahead = 0);

}  // namespace customizer

#endif  // CUSTOMIZER_BLOCK_SEARCH_H_
