#ifndef CUSTOMIZER_CONFIG_BLOCK_H_
#define CUSTOMIZER_CONFIG_BLOCK_H_

#include <array>
#include <cstddef>
#include <cstdint>

namespace customizer {

// Where the viewer's configuration block is looked for: windows of
// WINDOW_SIZE bytes at SEARCH_START + k * WINDOW_STEP; in each, the
// signature is tried at positions 0 .. MATCH_POSITIONS - 1.
inline constexpr uint32_t SEARCH_START = 10240;
inline constexpr size_t WINDOW_SIZE = 2048;
inline constexpr size_t MATCH_POSITIONS = 1950;
inline constexpr uint32_t WINDOW_STEP = 1900;
// From the signature's first byte to the block's (12 signature bytes and 3
// bytes of the viewer's own).
inline constexpr size_t SIGNATURE_TO_BLOCK = 15;
inline constexpr size_t CONFIG_BLOCK_SIZE = 76;

inline constexpr size_t SIGNATURE_SIZE = 12;
inline constexpr std::array<uint8_t, SIGNATURE_SIZE> CONFIG_SIGNATURE = {
    ' ', 'V', 'e', 'l', 'm', 'a', 'r', ' ', 'O', 's', 'k', 'o'};

inline constexpr int COMMAND_COUNT = 10;
inline constexpr int ATTRIBUTE_COUNT = 6;

// One of the viewer's ten commands: its function key (1 for F1 .. 10 for
// F10 in a block this program writes) and six bytes of the viewer's own.
struct KeyEntry {
  uint8_t key_number;
  std::array<uint8_t, 6> entry_data;
};

// The 76-byte block, member by member in file order.
struct ConfigBlock {
  uint8_t normal_attr;
  uint8_t title_attr;
  uint8_t fkey_attr;
  uint8_t entry_border;
  uint8_t exit_border;
  uint8_t exit_attr;
  std::array<KeyEntry, COMMAND_COUNT> keys;

  // The six attribute and border bytes in block order, k = 0..5.
  uint8_t& attribute(int k);
  uint8_t attribute(int k) const;
};
static_assert(sizeof(KeyEntry) == 7);
static_assert(sizeof(ConfigBlock) == CONFIG_BLOCK_SIZE);

ConfigBlock decode_config_block(const uint8_t* bytes);
void encode_config_block(const ConfigBlock& block, uint8_t* bytes);

// The first position below MATCH_POSITIONS at which the window holds the
// signature, or -1.
int find_signature(const uint8_t* window);

// The first position below positions at which bytes hold the signature, or
// -1; bytes holds at least positions - 1 + SIGNATURE_SIZE bytes.
int64_t find_signature(const uint8_t* bytes, size_t positions);

}  // namespace customizer

#endif  // CUSTOMIZER_CONFIG_BLOCK_H_
