#ifndef CUSTOMIZER_CONFIG_BLOCK_H_
#define CUSTOMIZER_CONFIG_BLOCK_H_

#include <array>
#include <cstddef>
#include <cstdint>

namespace customizer {

// The search for the viewer's configuration block looks at windows of
// WINDOW_SIZE bytes at the offsets SEARCH_START + k * WINDOW_STEP. In each
// window, it tries the signature at positions 0 to MATCH_POSITIONS - 1.
inline constexpr uint32_t SEARCH_START = 10240;
inline constexpr size_t WINDOW_SIZE = 2048;
inline constexpr size_t MATCH_POSITIONS = 1950;
inline constexpr uint32_t WINDOW_STEP = 1900;
// The distance from the first byte of the signature to the first byte of
// the block: 12 bytes of signature and 3 bytes that belong to the viewer.
inline constexpr size_t SIGNATURE_TO_BLOCK = 15;
inline constexpr size_t CONFIG_BLOCK_SIZE = 76;

inline constexpr size_t SIGNATURE_SIZE = 12;
inline constexpr std::array<uint8_t, SIGNATURE_SIZE> CONFIG_SIGNATURE = {
    ' ', 'V', 'e', 'l', 'm', 'a', 'r', ' ', 'O', 's', 'k', 'o'};

inline constexpr int COMMAND_COUNT = 10;
inline constexpr int ATTRIBUTE_COUNT = 6;

// One of the viewer's ten commands: its function key (1 for F1 to 10 for
// F10 in a block that this program writes) and six bytes that belong to the
// viewer.
struct KeyEntry {
  uint8_t key_number;
  std::array<uint8_t, 6> entry_data;
};

// The 76-byte block, with its members in file order.
struct ConfigBlock {
  uint8_t normal_attr;
  uint8_t title_attr;
  uint8_t fkey_attr;
  uint8_t entry_border;
  uint8_t exit_border;
  uint8_t exit_attr;
  std::array<KeyEntry, COMMAND_COUNT> keys;

  // Return attribute or border byte k (0..5); the six bytes are counted in
  // block order.
  uint8_t& attribute(int k);
  uint8_t attribute(int k) const;
};
static_assert(sizeof(KeyEntry) == 7);
static_assert(sizeof(ConfigBlock) == CONFIG_BLOCK_SIZE);

ConfigBlock decode_config_block(const uint8_t* bytes);
void encode_config_block(const ConfigBlock& block, uint8_t* bytes);

// Returns the first position below MATCH_POSITIONS at which the window
// holds the signature, or -1 when there is none.
int find_signature(const uint8_t* window);

// Returns the first position below positions at which bytes holds the
// signature, or -1 when there is none. bytes holds at least
// positions - 1 + SIGNATURE_SIZE bytes.
int64_t find_signature(const uint8_t* bytes, size_t positions);

}  // namespace customizer

#endif  // CUSTOMIZER_CONFIG_BLOCK_H_
