#include "pc/key_press.h"

#include <gtest/gtest.h>

namespace pc::key {
namespace {

TEST(KeyPressTest, Names) {
  using Lock = KeyPress::Lock;
  KeyPress pad1 = PadDigit(1);
  pad1.num_lock = Lock::kOn;
  KeyPress caps_a = PressOfChar('a');
  caps_a.caps_lock = Lock::kOff;
  caps_a.num_lock = Lock::kOff;
  struct {
    KeyPress press;
    const char* name;
  } cases[] = {
      {PressOfChar('a'), "A"},
      {PressOfChar('A'), "Shift-A"},
      {PressOfChar('!'), "Shift-1"},
      {PressOfChar('\x03'), "Ctrl-C"},
      {PressOfChar('\0'), "Ctrl-2"},
      {PressOfChar('\x7f'), "Ctrl-Backspace"},
      {PressOfChar(0xE9), "Character E9h"},
      {Grey(scan::kUp, KeyPress::kLeftCtrl), "Ctrl-Up"},
      {Press(scan::kF1 + 2, KeyPress::kLeftAlt), "Alt-F3"},
      {Press(scan::kF11, KeyPress::kLeftCtrl | KeyPress::kLeftShift),
       "Ctrl-Shift-F11"},
      {Grey(scan::kScrollLock, KeyPress::kLeftCtrl), "Ctrl-Break"},
      {Grey(scan::kPadStar), "PrtSc"},
      {Press(scan::kPadStar), "Keypad *"},
      {Grey(scan::kEnter, KeyPress::kRightAlt), "Right Alt-Keypad Enter"},
      {Grey(scan::kSlash), "Keypad /"},
      {Press(scan::kCapsLock), "Caps Lock"},
      {pad1, "Keypad 1 (Num Lock on)"},
      {caps_a, "A (Caps Lock off, Num Lock off)"},
      {Press(0x5A), "Key 5Ah"},
      {Grey(0x10), "Grey key 10h"},
  };
  for (const auto& c : cases) EXPECT_EQ(Name(c.press), c.name);
}

TEST(KeyPressTest, CtrlWithAKeyWhateverElse) {
  KeyPress ctrl_c = PressOfChar('\x03');
  EXPECT_TRUE(IsCtrlWith(ctrl_c, 0x2E));
  ctrl_c.caps_lock = KeyPress::Lock::kOn;
  ctrl_c.held |= KeyPress::kLeftShift;
  EXPECT_TRUE(IsCtrlWith(ctrl_c, 0x2E));
  EXPECT_FALSE(IsCtrlWith(PressOfChar('c'), 0x2E));
  EXPECT_FALSE(IsCtrlWith(Press(0x2E, KeyPress::kCtrl | KeyPress::kAlt), 0x2E));
  EXPECT_FALSE(IsCtrlWith(Grey(0x2E, KeyPress::kRightCtrl), 0x2E));
}

}  // namespace
}  // namespace pc::key
