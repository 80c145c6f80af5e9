#include "customizer/config_block.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <vector>

#include "customizer/screens.h"
#include "pc/assert.h"

namespace customizer {
namespace {

TEST(ConfigBlockTest, MembersLieAtTheirOffsets) {
  std::array<uint8_t, CONFIG_BLOCK_SIZE> bytes;
  std::iota(bytes.begin(), bytes.end(), uint8_t{0});
  ConfigBlock block = decode_config_block(bytes.data());
  EXPECT_EQ(block.normal_attr, 0);
  EXPECT_EQ(block.title_attr, 1);
  EXPECT_EQ(block.fkey_attr, 2);
  EXPECT_EQ(block.entry_border, 3);
  EXPECT_EQ(block.exit_border, 4);
  EXPECT_EQ(block.exit_attr, 5);
  for (int k = 0; k < ATTRIBUTE_COUNT; ++k) EXPECT_EQ(block.attribute(k), k);
  for (int i = 0; i < COMMAND_COUNT; ++i) {
    EXPECT_EQ(block.keys[i].key_number, 6 + 7 * i);
    EXPECT_EQ(block.keys[i].entry_data[0], 7 + 7 * i);
    EXPECT_EQ(block.keys[i].entry_data[5], 12 + 7 * i);
  }
  block.attribute(4) = 0xAA;
  block.keys[9].key_number = 0xBB;
  std::array<uint8_t, CONFIG_BLOCK_SIZE> out;
  encode_config_block(block, out.data());
  std::array<uint8_t, CONFIG_BLOCK_SIZE> expected = bytes;
  expected[4] = 0xAA;
  expected[6 + 63] = 0xBB;
  EXPECT_EQ(out, expected);
}

TEST(ConfigBlockTest, SignatureIsTriedAtPositionsBelow1950) {
  struct Case {
    int at;
    int found;
  };
  for (Case c : {Case{0, 0}, Case{1, 1}, Case{1949, 1949}, Case{1950, -1},
                 Case{2036, -1}}) {
    std::vector<uint8_t> window(WINDOW_SIZE, 'o');
    std::copy(CONFIG_SIGNATURE.begin(), CONFIG_SIGNATURE.end(),
              window.begin() + c.at);
    EXPECT_EQ(find_signature(window.data()), c.found) << c.at;
  }
}

TEST(ConfigBlockTest, SignatureMatchesByteForByte) {
  const char* near_misses[] = {" velmar Osko", " Velmar Oska", "Velmar Osko ",
                               " VELMAR OSKO", " Velmar\0Osko"};
  for (const char* miss : near_misses) {
    std::vector<uint8_t> window(WINDOW_SIZE, 0);
    std::copy(miss, miss + SIGNATURE_SIZE, window.begin() + 100);
    EXPECT_EQ(find_signature(window.data()), -1) << miss;
  }
  std::vector<uint8_t> window(WINDOW_SIZE, ' ');
  const char* text = " Velmar Osko";
  std::copy(text, text + SIGNATURE_SIZE, window.begin() + 700);
  EXPECT_EQ(find_signature(window.data()), 700);
}

TEST(ConfigBlockDeathTest, TheSixBytesAreZeroToFive) {
  if (!pc::kAssertions) GTEST_SKIP() << "built without assertions";
  ConfigBlock block{};
  const ConfigBlock& shown = block;
  for (int k : {-1, ATTRIBUTE_COUNT}) {
    EXPECT_DEATH(block.attribute(k),
                 "assertion failed: k >= 0 && k < ATTRIBUTE_COUNT")
        << k;
    EXPECT_DEATH(shown.attribute(k),
                 "assertion failed: k >= 0 && k < ATTRIBUTE_COUNT")
        << k;
    EXPECT_DEATH(colour_field_index(k),
                 "assertion failed: k >= 0 && k < ATTRIBUTE_COUNT")
        << k;
  }
  for (int i : {-1, COMMAND_COUNT}) {
    EXPECT_DEATH(key_field_index(i),
                 "assertion failed: i >= 0 && i < COMMAND_COUNT")
        << i;
  }
}

}  // namespace
}  // namespace customizer
