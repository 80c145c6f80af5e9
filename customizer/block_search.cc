#include "customizer/block_search.h"

#include <algorithm>

#include "customizer/window_reader.h"

namespace customizer {
namespace {

// The last window offset whose WINDOW_SIZE bytes a 32-bit offset reaches.
constexpr uint64_t kLastWindowOffset = (uint64_t{1} << 32) - WINDOW_SIZE;

}  // namespace

SearchResult search_config_block(pc::Dos& dos, int handle, Window& window,
                                 size_t read_ahead) {
  WindowReader reader(dos, handle,
                      read_ahead == 0 ? WindowReader::kDefaultReadAhead : read_ahead);
  SearchResult result;
  for (uint64_t position = SEARCH_START; position <= kLastWindowOffset;
       position += WINDOW_STEP) {
    const uint8_t* bytes = nullptr;
    switch (reader.read(static_cast<uint32_t>(position), &bytes)) {
      case WindowReader::Status::kSeekFailed:
        result.status = SearchStatus::kSeekFailed;
        return result;
      case WindowReader::Status::kReadFailed:
        result.status = SearchStatus::kReadFailed;
        return result;
      case WindowReader::Status::kOk:
        break;
    }
    int match = find_signature(bytes);
    if (match >= 0) {
      std::copy(bytes, bytes + WINDOW_SIZE, window.begin());
      result.status = SearchStatus::kFound;
      result.search_position = static_cast<uint32_t>(position);
      result.block_index = static_cast<size_t>(match) + SIGNATURE_TO_BLOCK;
      return result;
    }
  }
  result.status = SearchStatus::kReadFailed;
  return result;
}

}  // namespace customizer
