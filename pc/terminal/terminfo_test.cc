#include "pc/terminal/terminfo.h"

#include <gtest/gtest.h>

#include <vector>

#include "pc/terminal/testing/render_fixture.h"

namespace pc {
namespace {

uint16_t OneWord(KeyDecoder& d, const char* bytes) {
  std::vector<KeyEvent> events = d.DecodeAll(bytes);
  return events.size() == 1 ? events[0].word : 0xFFFF;
}

TEST(TerminfoKeysTest, DescriptionKeysAndTheKeypadDigits) {
  // xterm's description calls keypad 5 (SS3 u) the keypad's centre; it
  // stays keypad 5, and Begin (SS3 E) is keypad 5 without Num Lock.
  testing::RenderedBytes xterm("xterm-256color");
  KeyDecoder d;
  AddTerminfoKeys(xterm.description(), d);
  EXPECT_EQ(OneWord(d, "\x1bOu"), 0x4C35);
  EXPECT_EQ(OneWord(d, "\x1bOE"), 0x4C00);
  EXPECT_EQ(OneWord(d, "\x1bOP"), 0x3B00);
  // The Linux console's F1 and keypad 5 without Num Lock.
  testing::RenderedBytes linux_console("linux");
  KeyDecoder l;
  AddTerminfoKeys(linux_console.description(), l);
  EXPECT_EQ(OneWord(l, "\x1b[[A"), 0x3B00);
  EXPECT_EQ(OneWord(l, "\x1b[G"), 0x4C00);
}

}  // namespace
}  // namespace pc
