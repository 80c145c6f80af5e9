#include "host/terminal/terminfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/terminal/testing/render_fixture.h"

namespace pc {
namespace {

// Returns the name of the single key that the bytes decode to.
std::string OneKey(KeyDecoder& d, const char* bytes) {
  std::vector<KeyEvent> events = d.DecodeAll(bytes);
  return events.size() == 1 ? Describe(events[0])
                            : std::to_string(events.size()) + " events";
}

TEST(TerminfoKeysTest, DescriptionKeysAndTheKeypadDigits) {
  // xterm's description calls keypad 5 (SS3 u) the keypad's centre. It
  // stays keypad 5 with Num Lock, and Begin (SS3 E) is keypad 5 without
  // Num Lock.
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

// Every function key that a description names arrives as the key that its
// number gives in the description's layout. The layout has either twelve
// keys for each set of shift keys (as xterm's has) or follows the VT220
// (as rxvt's and the Linux console's do), where F11 and F12 send the bytes
// of Shift-F1 and Shift-F2.
TEST(TerminfoKeysTest, FunctionKeysByTheDescriptionsNumbers) {
  struct Case {
    const char* term;
    const char* bytes;
    const char* key;
  };
  const Case cases[] = {
      {"xterm-256color", "\x1b[1;2P", "Shift-F1"},
      {"xterm-256color", "\x1b[21;5~", "Ctrl-F10"},
      {"xterm-256color", "\x1b[23~", "Caps Lock"},
      {"xterm-256color", "\x1b[23;6~", "Keypad *"},
      {"xterm-256color", "\x1b[1;4P", "Alt-Shift-F1"},
      {"rxvt-unicode-256color", "\x1b[23~", "Shift-F1"},
      {"rxvt-unicode-256color", "\x1b[34~", "Shift-F10"},
      {"rxvt", "\x1b[23$", "Keypad -"},
      {"rxvt", "\x1b[11^", "Ctrl-F1"},
      {"rxvt", "\x1b[23^", "Ctrl-Shift-F1"},
      {"rxvt", "\x1b[24@", "Ctrl-Break"},
      {"linux", "\x1b[24~", "Shift-F2"},
      {"linux", "\x1b[[E", "F5"},
  };
  for (const Case& c : cases) {
    testing::RenderedBytes t(c.term);
    KeyDecoder d;
    AddTerminfoKeys(t.description(), d);
    EXPECT_EQ(OneKey(d, c.bytes), c.key) << c.term << " " << c.bytes + 1;
  }
  EXPECT_EQ(FunctionKeyLayoutOf(testing::RenderedBytes("rxvt").description()),
            FunctionKeyLayout::kVt220);
  EXPECT_EQ(
      FunctionKeyLayoutOf(testing::RenderedBytes("st-256color").description()),
      FunctionKeyLayout::kTwelveKeys);
}

}  // namespace
}  // namespace pc
