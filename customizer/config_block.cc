#include "customizer/config_block.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace customizer {

uint8_t& ConfigBlock::attribute(int k) {
  switch (k) {
    case 0: return normal_attr;
    case 1: return title_attr;
    case 2: return fkey_attr;
    case 3: return entry_border;
    case 4: return exit_border;
    default: return exit_attr;
  }
}

uint8_t ConfigBlock::attribute(int k) const {
  switch (k) {
    case 0: return normal_attr;
    case 1: return title_attr;
    case 2: return fkey_attr;
    case 3: return entry_border;
    case 4: return exit_border;
    default: return exit_attr;
  }
}

ConfigBlock decode_config_block(const uint8_t* bytes) {
  ConfigBlock block;
  std::memcpy(&block, bytes, CONFIG_BLOCK_SIZE);
  return block;
}

void encode_config_block(const ConfigBlock& block, uint8_t* bytes) {
  std::memcpy(bytes, &block, CONFIG_BLOCK_SIZE);
}

int find_signature(const uint8_t* window) {
  // A match starting at the last tried position ends MATCH_POSITIONS - 1 +
  // kSignatureSize bytes into the window.
  const uint8_t* end = window + (MATCH_POSITIONS - 1) + kSignatureSize;
  static const std::boyer_moore_horspool_searcher searcher(CONFIG_SIGNATURE.begin(),
                                                           CONFIG_SIGNATURE.end());
  const uint8_t* found = std::search(window, end, searcher);
  return found == end ? -1 : static_cast<int>(found - window);
}

}  // namespace customizer
