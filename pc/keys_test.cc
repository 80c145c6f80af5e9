/*
 * Pins the words that ForChar, Alt and the function key helpers build, and the names that Name
 * gives. The expected words are written out in hex instead of using the header's constants, so a
 * wrong constant shows up as well.
 */
#include <gtest/gtest.h>

#include "pc/keys.h"

namespace pc::key {
namespace {

TEST(KeysTest, CharactersOfTheUsKeyboard) {
  struct {
    char c;
    uint16_t word;
  } cases[] = {
      {'a', 0x1E61},    {'A', 0x1E41},    {'1', 0x0231},    {'!', 0x0221},
      {'0', 0x0B30},    {'-', 0x0C2D},    {'=', 0x0D3D},    {' ', 0x3920},
      {'z', 0x2C7A},    {'/', 0x352F},    {'?', 0x353F},    {'~', 0x297E},
      {'\\', 0x2B5C},   {'|', 0x2B7C},    {'"', 0x2822},    {'@', 0x0340},
      {'\x01', 0x1E01}, {'\x1a', 0x2C1A}, {'\b', 0x0E08},   {'\t', 0x0F09},
      {'\r', 0x1C0D},   {'\n', 0x1C0A},   {'\x1b', 0x011B}, {'\0', 0x0300},
      {'\x1c', 0x2B1C}, {'\x7f', 0x0E7F},
  };
  for (const auto& c : cases) {
    // The character is printed as a number because several of them are control codes.
    EXPECT_EQ(ForChar(static_cast<uint8_t>(c.c)), c.word) << int(c.c);
  }
}

TEST(KeysTest, AltAndFunctionKeys) {
  EXPECT_EQ(Alt('x'), 0x2D00);
  // A capital shares its small letter's key, so Q gives q's scan code 10h.
  EXPECT_EQ(Alt('Q'), 0x1000);
  EXPECT_EQ(Alt('1'), 0x7800);
  // 0 is the tenth key of the row: 78h + 9 = 81h.
  EXPECT_EQ(Alt('0'), 0x8100);
  EXPECT_EQ(Alt('-'), 0x8200);
  EXPECT_EQ(Alt('='), 0x8300);
  EXPECT_EQ(F(1), 0x3B00);
  EXPECT_EQ(F(10), 0x4400);
  EXPECT_EQ(ShiftF(1), 0x5400);
  EXPECT_EQ(CtrlF(10), 0x6700);
  EXPECT_EQ(AltF(10), 0x7100);
}

TEST(KeysTest, Names) {
  struct {
    uint16_t word;
    const char* name;
  } cases[] = {
      {0x1E61, "a"},
      {0x3920, "Space"},
      {0x1C0D, "Enter"},
      {0x1C0A, "Ctrl-Enter"},
      {0x3B00, "F1"},
      {0x5D00, "Shift-F10"},
      {0x5E00, "Ctrl-F1"},
      {0x7100, "Alt-F10"},
      {0x2D00, "Alt-X"},
      {0x7800, "Alt-1"},
      {0x8100, "Alt-0"},
      {0x8200, "Alt--"},
      {0x372A, "Keypad *"},
      {0x4A2D, "Keypad -"},
      {0x4B34, "Keypad 4"},
      {0x0F00, "Back-Tab"},
      {0x8400, "Ctrl-PgUp"},
      {0x3002, "Ctrl-B"},
      {0x0000, "Ctrl-Break (null key)"},
      {0x00E1, "Character E1h"},
      {0x7200, "Ctrl-PrtSc"},
      {0x4C00, "Keypad 5 (no Num Lock)"},
      {0x5230, "Keypad 0"},
      {0x532E, "Keypad ."},
  };
  // The message shows the word in decimal: 0x4B34 appears as 19252.
  for (const auto& c : cases) EXPECT_EQ(Name(c.word), c.name) << c.word;
}

TEST(KeysDeathTest, FunctionKeysCountFromOneToTen) {
  // Without the check F(0) would just return 3A00h, and the death expected below would not come.
  if (!kAssertions) GTEST_SKIP() << "built without assertions";
  // The nearest values outside the range, one on each side.
  for (int n : {0, 11}) {
    EXPECT_DEATH(F(n), "assertion failed: n >= 1 && n <= 10") << n;
    EXPECT_DEATH(ShiftF(n), "assertion failed: n >= 1 && n <= 10") << n;
    EXPECT_DEATH(CtrlF(n), "assertion failed: n >= 1 && n <= 10") << n;
    EXPECT_DEATH(AltF(n), "assertion failed: n >= 1 && n <= 10") << n;
  }
}

}  // namespace
}  // namespace pc::key
