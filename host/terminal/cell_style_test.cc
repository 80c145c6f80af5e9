#include "host/terminal/cell_style.h"

#include <gtest/gtest.h>

#include "pc/assert.h"

namespace pc {
namespace {

CellStyle Colour(int fg, int bg, bool blink = false) {
  CellStyle s;
  s.fg = fg;
  s.bg = bg;
  s.blink = blink;
  return s;
}

TEST(CellStyleTest, ColourAttributesInPcOrder) {
  struct {
    uint8_t attr;
    CellStyle style;
  } cases[] = {
      {0x07, Colour(7, 0)},         // light grey on black
      {0x1F, Colour(15, 4)},        // bright white on blue
      {0x2A, Colour(10, 2)},        // bright green on green
      {0x3B, Colour(14, 6)},        // bright cyan on cyan
      {0x4C, Colour(9, 1)},         // bright red on red
      {0x5D, Colour(13, 5)},        // bright magenta on magenta
      {0x6E, Colour(11, 3)},        // yellow on brown
      {0x70, Colour(0, 7)},         // black on light grey
      {0x08, Colour(8, 0)},         // dark grey
      {0xCF, Colour(15, 1, true)},  // blinking bright white on red
      {0x81, Colour(4, 0, true)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ColourStyle(c.attr), c.style) << int(c.attr);
  }
}

TEST(CellStyleTest, MonochromeRenditions) {
  struct {
    uint8_t attr;
    bool bold, blink, underline, reverse, hidden;
  } cases[] = {
      {0x07, false, false, false, false, false},  // normal
      {0x0F, true, false, false, false, false},   // bright
      {0x70, false, false, false, true, false},   // reverse
      {0x01, false, false, true, false, false},   // underline
      {0x09, true, false, true, false, false},    // bright underline
      {0x00, false, false, false, false, true},   // hidden
      {0x88, false, false, false, false, true},
      {0x87, false, true, false, false, false},  // blinking
      {0xF0, false, true, false, true, false},
      {0x17, false, false, false, false, false},  // other colours: normal
  };
  for (const auto& c : cases) {
    CellStyle s = MonoStyle(c.attr);
    EXPECT_EQ(s.bold, c.bold) << int(c.attr);
    EXPECT_EQ(s.blink, c.blink) << int(c.attr);
    EXPECT_EQ(s.underline, c.underline) << int(c.attr);
    EXPECT_EQ(s.reverse, c.reverse) << int(c.attr);
    EXPECT_EQ(s.hidden, c.hidden) << int(c.attr);
  }
}

TEST(CellStyleDeathTest, PcColoursAreZeroToFifteen) {
  if (!kAssertions) GTEST_SKIP() << "built without assertions";
  for (int colour : {-1, 16}) {
    EXPECT_DEATH(AnsiColour(colour),
                 "assertion failed: pc_colour >= 0 && pc_colour <= 15")
        << colour;
  }
}

}  // namespace
}  // namespace pc
