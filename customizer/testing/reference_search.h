#ifndef CUSTOMIZER_TESTING_REFERENCE_SEARCH_H_
#define CUSTOMIZER_TESTING_REFERENCE_SEARCH_H_

// A plain version of the search that goes window by window. It serves as
// the reference that the program's search is checked against.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "customizer/config_block.h"

namespace customizer::testing {

// The range of file offsets, from begin to end - 1, that cannot be read.
struct BadRange {
  uint64_t begin = 0;
  uint64_t end = 0;
};

// Returns the file offset of the signature that the search finds, or
// nullopt when it finds none. A window that overlaps bad cannot be read and
// ends the search.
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

// Returns a file of filler bytes with the signature, and nothing more, at
// each offset in at.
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
