#include "keyspec/codes.h"

#include <gtest/gtest.h>

#include <map>

namespace keyspec {
namespace {

// Every standard code other than F2h, in character mode.
const std::map<int, int> kCharacterMode = {
    {0x03, 0x00}, {0x11, 0xDF}, {0x37, 0x2A}, {0x3B, 0xEA}, {0x3C, 0xEB},
    {0x3D, 0xEC}, {0x3E, 0xED}, {0x3F, 0xEE}, {0x40, 0xEF}, {0x41, 0xF0},
    {0x42, 0xF1}, {0x47, 0xE8}, {0x48, 0xF9}, {0x49, 0xE1}, {0x4A, 0x2D},
    {0x4B, 0xFB}, {0x4D, 0xFA}, {0x4E, 0x2B}, {0x4F, 0xF7}, {0x50, 0xF8},
    {0x51, 0xE9}, {0x53, 0x7F}, {0x71, 0xF4}, {0x77, 0xE7}, {0x84, 0xFC},
};

// The codes in block mode of the nine keys that change with the mode.
const std::map<int, int> kBlockMode = {
    {0x0F, 0xF3}, {0x1F, 0xE0}, {0x52, 0xF6}, {0x53, 0xE4}, {0x73, 0xE3},
    {0x74, 0xE2}, {0x8C, 0x0D}, {0x8E, 0xE5}, {0x91, 0xE6},
};

// Returns the standard code of key according to the tables above.
int Expected(int key, bool block) {
  if (block && kBlockMode.count(key)) return kBlockMode.at(key);
  if (key >= 0x85 && key <= 0xA3) return key - 0x84;  // Control characters.
  auto it = kCharacterMode.find(key);
  return it == kCharacterMode.end() ? 0xF2 : it->second;
}

void ExpectAll(const StandardCodes& codes, bool block) {
  for (int key = 0; key <= 0xA4; ++key) {
    EXPECT_EQ(codes[static_cast<KeyCode>(key)], Expected(key, block))
        << "key " << std::hex << key << (block ? " block" : " character");
  }
}

TEST(StandardCodesTest, StartInCharacterModeAndSwitchBothWays) {
  StandardCodes codes;
  ExpectAll(codes, false);
  codes.SetBlockModeKeys();
  ExpectAll(codes, true);
  codes.SetCharacterModeKeys();
  ExpectAll(codes, false);
}

TEST(StandardCodesTest, SpotValues) {
  StandardCodes codes;
  EXPECT_EQ(codes[0x00], 0xF2);  // Ctrl-Break
  EXPECT_EQ(codes[0x43], 0xF2);  // F9
  EXPECT_EQ(codes[0x44], 0xF2);  // F10
  EXPECT_EQ(codes[0xA4], 0xF2);  // Ctrl-Backspace
  EXPECT_EQ(codes[0x8C], 0x08);  // Backspace
  EXPECT_EQ(codes[0x9F], 0x1B);  // Esc
}

TEST(ListableKeysTest, ExactlyTheKeysOutsideTheExcludedRanges) {
  for (int key = 0; key <= 0xA4; ++key) {
    bool excluded = key <= 3 || key == 0x11 || key == 0x1F || key == 0x4A ||
                    key == 0x4E || (key >= 0x85 && key <= 0x8B) ||
                    key == 0x8F || key == 0x90 ||
                    (key >= 0x92 && key <= 0x9E) || key >= 0xA0;
    EXPECT_EQ(IsListableKey(static_cast<KeyCode>(key)), !excluded)
        << std::hex << key;
  }
}

TEST(OrdinaryKeysTest, CharacterAndTheTwoKeysAtTheRight) {
  for (int key = 0; key <= 0xA4; ++key) {
    EXPECT_EQ(IsOrdinaryKey(static_cast<KeyCode>(key)),
              key == 1 || key == 0x4A || key == 0x4E)
        << std::hex << key;
  }
}

}  // namespace
}  // namespace keyspec
