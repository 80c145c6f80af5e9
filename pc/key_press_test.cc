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

TEST(KeyPressTest, EveryNameNamesItsPress) {
  using Lock = KeyPress::Lock;
  constexpr Lock kLocks[] = {Lock::kAsItIs, Lock::kOff, Lock::kOn};
  for (int code = 1; code <= 0xFF; ++code) {
    for (bool grey : {false, true}) {
      // Every set of shift keys with a few keys, one of each kind.
      bool all_held = code == 0x0C || code == 0x1E || code == scan::kUp;
      for (int held = 0; held < 0x40; held += all_held ? 1 : 0x15) {
        KeyPress press{static_cast<uint8_t>(code), grey,
                       static_cast<uint8_t>(held)};
        for (Lock caps : kLocks) {
          for (Lock num : kLocks) {
            press.caps_lock = caps;
            press.num_lock = num;
            std::optional<KeyPress> named = PressNamed(Name(press));
            ASSERT_TRUE(named.has_value()) << Name(press);
            EXPECT_EQ(*named, press) << Name(press);
          }
        }
      }
    }
  }
  for (int c = 0; c <= 0xFF; ++c) {
    KeyPress press = AltKeypad(static_cast<uint8_t>(c));
    EXPECT_EQ(PressNamed(Name(press)), press) << Name(press);
  }
}

TEST(KeyPressTest, NamesThatNameNoPress) {
  for (const char* name : {"",
                           "a",
                           "Shift-a",
                           "Shift-Ctrl-A",
                           "Ctrl-Ctrl-A",
                           "Ctrl-",
                           "Left Ctrl",
                           "Cursor Up",
                           "Up (Num Lock)",
                           "Up (Num Lock on",
                           "Up (Scroll Lock on)",
                           "A (Num Lock on, Caps Lock on)",
                           "A (Caps Lock on, Caps Lock off)",
                           "Character 1",
                           "Character e9h",
                           "Character E9",
                           "Character E9hh",
                           "Character 1E9h",
                           "Key 5ah",
                           "Grey key 1h"}) {
    EXPECT_EQ(PressNamed(name), std::nullopt) << name;
  }
}

}  // namespace
}  // namespace pc::key
