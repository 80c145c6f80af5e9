#ifndef CUSTOMIZER_TESTING_REFERENCE_SEARCH_H_
#define CUSTOMIZER_TESTING_REFERENCE_SEARCH_H_

// The search written out plainly, window by window, as the reference the
// program's search is checked against.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "customizer/config_block.h"

namespace customizer::testing {

// The file offsets begin .. end - 1 that cannot be read.
struct BadRange {
  uint64_t begin = 0;
  uint64_t end = 0;
};

// File offset of the signature the search finds, or nullopt. A window that
// touches bad cannot be read, and ends the search.
inline std::optional<uint64_t> reference_search(
    const std::vector<uint8_t>& file, BadRange bad = {}) {
  for (uint64_t window = SEARCH_START; window + WINDOW_SIZE <= file.size();
       window += WINDOW_STEP) {
    if (window < bad.end && bad.begin < window + WINDOW_SIZE)
      return std::nullopt;
    for (uint64_t i = 0; i < MATCH_POSITIONS; ++i) {
      if (std::equal(CONFIG_SIGNATURE.begin(), CONFIG_SIGNATURE.end(),
                     file.begin() + static_cast<std::ptrdiff_t>(window + i))) {
        return window + i;
      }
    }
  }
  return std::nullopt;
}

// A file of filler with the signature (and nothing more) at each offset.
inline std::vector<uint8_t> with_signatures(size_t size,
                                            const std::vector<uint64_t>& at) {
  std::vector<uint8_t> file(size, 0x90);
  for (uint64_t offset : at) {
    for (size_t i = 0; i < CONFIG_SIGNATURE.size() && offset + i < size; ++i) {
      file[offset + i] = CONFIG_SIGNATURE[i];
    }
  }
  return file;
}

}  // namespace customizer::testing

#endif  // CUSTOMIZER_TESTING_REFERENCE_SEARCH_H_
