/*
 * Checks sampled glyphs of code page 437 and that codes and glyphs convert both ways.
 */
#include "pc/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace pc {
namespace {

TEST(Cp437Test, GlyphsInUtf8) {
  EXPECT_EQ(Cp437ToUtf8(0xC4) + Cp437ToUtf8(0xC4) + Cp437ToUtf8(0xD9),
            "\u2500\u2500\u2518");
  EXPECT_EQ(Cp437ToUtf8(0x00), " ");  // an empty cell
  EXPECT_EQ(Cp437ToUtf8(0x01), "\u263A");
  EXPECT_EQ(Cp437ToUtf8(0x1F), "\u25BC");
  EXPECT_EQ(Cp437ToUtf8(0x41), "A");
  EXPECT_EQ(Cp437ToUtf8(0x7F), "\u2302");
  EXPECT_EQ(Cp437ToUtf8(0x82), "\u00E9");
  EXPECT_EQ(Cp437ToUtf8(0xB0), "\u2591");
  EXPECT_EQ(Cp437ToUtf8(0xE1), "\u00DF");
  EXPECT_EQ(Cp437ToUtf8(0xFF), "\u00A0");
}

TEST(Cp437Test, EveryCodeHasItsOwnGlyphAndMapsBack) {
  std::set<char32_t> seen;
  // Code 0 is left out because it shows as a blank, the same glyph as 20h, and would count as a
  // duplicate.
  for (int code = 1; code < 256; ++code) {
    char32_t g = Cp437ToUnicode(static_cast<uint8_t>(code));
    EXPECT_TRUE(seen.insert(g).second) << "code " << code;
    // The control codes, 7Fh and the upper half have glyphs outside ASCII, and each must lead back
    // to its own code.
    if (code >= 0x80 || code < 0x20 || code == 0x7F) {
      EXPECT_EQ(UnicodeToCp437(g), code) << "code " << code;
    }
  }
  EXPECT_EQ(UnicodeToCp437(U'a'), 'a');
  EXPECT_EQ(UnicodeToCp437(U'\u20AC'), -1);
}

}  // namespace
}  // namespace pc
