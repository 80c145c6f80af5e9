#include "customizer/config_block.h"

#include <cstring>

#include "pc/assert.h"

namespace customizer {

uint8_t& ConfigBlock::attribute(int k) {
  DOSUTILS_ASSERT(k >= 0 && k < ATTRIBUTE_COUNT);
  switch (k) {
    case 0:
      return normal_attr;
    case 1:
      return title_attr;
    case 2:
      return fkey_attr;
    case 3:
      return entry_border;
    case 4:
      return exit_border;
    default:
      return exit_attr;
  }
}

uint8_t ConfigBlock::attribute(int k) const {
  // Both overloads share one table of the six bytes.
  return const_cast<ConfigBlock&>(*this).attribute(k);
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
  return static_cast<int>(find_signature(window, MATCH_POSITIONS));
}

int64_t find_signature(const uint8_t* bytes, size_t positions) {
  // memchr runs through the bytes far faster than any comparison loop, so
  // it is used to look for the byte of the signature that is rarest in
  // executables: the "k". x86 code seldom has opcode 6Bh, and text has few
  // k's. The whole signature is then checked at each "k" found.
  constexpr size_t RARE = 10;
  static_assert(CONFIG_SIGNATURE[RARE] == 'k');
  if (positions == 0) return -1;
  const uint8_t* next = bytes + RARE;
  const uint8_t* end = bytes + positions + RARE;
  while (next < end) {
    const void* found = std::memchr(next, 'k', static_cast<size_t>(end - next));
    if (found == nullptr) return -1;
    const uint8_t* start = static_cast<const uint8_t*>(found) - RARE;
    if (std::memcmp(start, CONFIG_SIGNATURE.data(), SIGNATURE_SIZE) == 0)
      return start - bytes;
    next = static_cast<const uint8_t*>(found) + 1;
  }
  return -1;
}

}  // namespace customizer
