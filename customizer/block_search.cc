#include "customizer/block_search.h"

#include <algorithm>
#include <vector>

namespace customizer {
namespace {

// The last window offset at which all WINDOW_SIZE bytes of the window are
// within reach of a 32-bit offset.
constexpr uint64_t LAST_WINDOW_OFFSET = (uint64_t{1} << 32) - WINDOW_SIZE;

enum class ReadStatus { OK, SEEK_FAILED, READ_FAILED };

// Reads up to size bytes at offset. *got is below size only at the end of
// the file.
ReadStatus read_at(pc::Dos& dos, int handle, uint64_t offset, uint8_t* bytes,
                   size_t size, size_t* got) {
  pc::FileError error;
  *got = 0;
  if (!dos.Seek(handle, static_cast<uint32_t>(offset), &error))
    return ReadStatus::SEEK_FAILED;
  if (!dos.Read(handle, bytes, size, got, &error))
    return ReadStatus::READ_FAILED;
  return ReadStatus::OK;
}

// Returns how many windows, the first at start, lie wholly inside the size
// bytes from start and within reach of a 32-bit offset.
uint64_t windows_inside(uint64_t start, size_t size) {
  if (size < WINDOW_SIZE) return 0;
  const uint64_t fit = (size - WINDOW_SIZE) / WINDOW_STEP + 1;
  const uint64_t reachable = (LAST_WINDOW_OFFSET - start) / WINDOW_STEP + 1;
  return std::min(fit, reachable);
}

// Tries the positions of count windows, the first at file offset start, all
// held in bytes. On a match fills result and window and returns true.
bool search_windows(const uint8_t* bytes, uint64_t start, uint64_t count,
                    SearchResult& result, Window& window) {
  const size_t positions =
      static_cast<size_t>(count - 1) * WINDOW_STEP + MATCH_POSITIONS;
  const int64_t found = find_signature(bytes, positions);
  if (found < 0) return false;
  // The match belongs to the first window that tries it.
  const size_t match = static_cast<size_t>(found);
  const size_t k =
      match < MATCH_POSITIONS ? 0 : (match - MATCH_POSITIONS) / WINDOW_STEP + 1;
  const size_t window_at = k * WINDOW_STEP;
  std::copy(bytes + window_at, bytes + window_at + WINDOW_SIZE, window.begin());
  result.status = SearchStatus::FOUND;
  result.search_position = static_cast<uint32_t>(start + window_at);
  result.block_index = match - window_at + SIGNATURE_TO_BLOCK;
  return true;
}

}  // namespace

SearchResult search_config_block(pc::Dos& dos, int handle, Window& window,
                                 size_t read_ahead) {
  std::vector<uint8_t> buffer(
      std::max(read_ahead == 0 ? DEFAULT_READ_AHEAD : read_ahead, WINDOW_SIZE));
  SearchResult result;
  uint64_t position = SEARCH_START;
  while (position <= LAST_WINDOW_OFFSET) {
    size_t got = 0;
    uint64_t count = 0;
    if (read_at(dos, handle, position, buffer.data(), buffer.size(), &got) ==
        ReadStatus::OK) {
      count = windows_inside(position, got);
      if (count == 0) break;  // the window at position is not whole
      if (search_windows(buffer.data(), position, count, result, window))
        return result;
    } else {
      // The failure may lie in any window of the piece, or in none.
      count = windows_inside(position, buffer.size());
      for (uint64_t k = 0; k < count; ++k) {
        const uint64_t at = position + k * WINDOW_STEP;
        switch (read_at(dos, handle, at, buffer.data(), WINDOW_SIZE, &got)) {
          case ReadStatus::SEEK_FAILED:
            result.status = SearchStatus::SEEK_FAILED;
            return result;
          case ReadStatus::READ_FAILED:
            result.status = SearchStatus::READ_FAILED;
            return result;
          case ReadStatus::OK:
            break;
        }
        if (got < WINDOW_SIZE) {
          result.status = SearchStatus::READ_FAILED;
          return result;
        }
        if (search_windows(buffer.data(), at, 1, result, window)) return result;
      }
    }
    position += count * WINDOW_STEP;
  }
  result.status = SearchStatus::READ_FAILED;
  return result;
}

}  // namespace customizer
