#include "pc/terminal/terminfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/terminal/testing/render_fixture.h"

namespace pc {
namespace {

// The one key the bytes are, by name.
std::string OneKey(KeyDecoder& d, const char* bytes) {
  std::vector<KeyEvent> events = d.DecodeAll(bytes);
  return events.size() == 1 ? Describe(events[0])
                            : std::to_string(events.size()) + " events";
}

TEST(TerminfoKeysTest, DescriptionKeysAndTheKeypadDigits) {
  // xterm's description calls keypad 5 (SS3 u) the keypad's centre; it
  // stays keypad 5 with Num Lock, and Begin (SS3 E) is keypad 5 without.
  testing::RenderedBytes xterm("xterm-256color");
  KeyDecoder d;
  AddTerminfoKeys(xterm.description(), d);
  EXPECT_EQ(OneKey(d, "\x1bOu"), "Keypad 5 (Num Lock on)");
  EXPECT_EQ(OneKey(d, "\x1bOE"), "Keypad 5 (Num Lock off)");
  EXPECT_EQ(OneKey(d, "\x1bOP"), "F1");
  // The Linux console's F1 and keypad 5 without Num Lock.
  testing::RenderedBytes linux_console("linux");
  KeyDecoder l;
  AddTerminfoKeys(linux_console.description(), l);
  EXPECT_EQ(OneKey(l, "\x1b[[A"), "F1");
  EXPECT_EQ(OneKey(l, "\x1b[G"), "Keypad 5 (Num Lock off)");
}

}  // namespace
}  // namespace pc
