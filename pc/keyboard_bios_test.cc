#include "pc/keyboard_bios.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "pc/headless.h"
#include "pc/keys.h"
#include "pc/machine.h"
#include "pc/mem_file_system.h"

namespace pc {
namespace {

using key::Grey;
using key::Press;
using Lock = KeyPress::Lock;
constexpr uint8_t kShift = KeyPress::kLeftShift;
constexpr uint8_t kCtrl = KeyPress::kLeftCtrl;
constexpr uint8_t kAlt = KeyPress::kLeftAlt;
constexpr uint8_t kNum = keyboard::kNumLockOn;
constexpr uint8_t kCaps = kCapsLockBit;

std::string Hex(uint16_t w) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04X", w);
  return buf;
}

class KeyboardBiosTest : public ::testing::Test {
 protected:
  Regs Int16(uint16_t ax) {
    Regs r;
    r.ax = ax;
    machine_.Int(0x16, r);
    return r;
  }
  // What the machine's INT 16h gives for press with the locks of 0040:0017
  // set: "EXT STD", the AH=11h word and the AH=01h word or "none"; "none"
  // when the press stores no word.
  std::string Words(const KeyPress& press, uint8_t locks) {
    machine_.Poke(kKeyboardFlags, locks);
    // Another call between, so that the empty looks below stay looks.
    Int16(0x0200);
    machine_.Press(press);
    Regs extended = Int16(0x1100);
    if (extended.zf) return "none";
    Regs standard = Int16(0x0100);
    std::string words = Hex(extended.ax) + " ";
    words += standard.zf ? "none" : Hex(standard.ax);
    while (machine_.keys_waiting() > 0) Int16(0x1000);
    return words;
  }

  HeadlessFrontEnd front_;
  MemFileSystem files_;
  Machine machine_{MachineConfig{}, front_, files_};
};

struct Case {
  KeyPress press;
  uint8_t locks;  // 0040:0017 before the press
  const char* words;
};

TEST_F(KeyboardBiosTest, TheEnhancedKeyboardsWordsAndThe84KeyView) {
  const Case kCases[] = {
      // Keys the 84-key keyboard had give the same word in both views.
      {Press(0x1E), 0, "1E61 1E61"},
      {Press(0x1E, kShift), 0, "1E41 1E41"},
      {Press(0x1E, kCtrl), 0, "1E01 1E01"},
      {Press(0x1E, kAlt), 0, "1E00 1E00"},
      {Press(0x1E, kCtrl | kAlt), 0, "1E00 1E00"},
      {Press(scan::k1, kAlt | kShift), 0, "7800 7800"},
      {Press(scan::k1 + 1, kCtrl), 0, "0300 0300"},
      {Press(scan::kEsc, kCtrl), 0, "011B 011B"},
      {Press(scan::kBackspace, kCtrl), 0, "0E7F 0E7F"},
      {Press(scan::kTab, kShift), 0, "0F00 0F00"},
      {Press(scan::kEnter, kCtrl), 0, "1C0A 1C0A"},
      {Press(scan::kSpace, kAlt), 0, "3920 3920"},
      {Press(scan::kF1 + 2, kAlt), 0, "6A00 6A00"},
      {Press(scan::kPadStar), 0, "372A 372A"},
      // Caps Lock swaps the letters' case only, Shift swaps it back.
      {Press(0x1E), kCaps, "1E41 1E41"},
      {Press(0x1E, kShift), kCaps, "1E61 1E61"},
      {Press(0x1E, kCtrl), kCaps, "1E01 1E01"},
      {Press(scan::k1), kCaps, "0231 0231"},
      // The grey cursor keys: E0h in the low byte, 00h for AH=00h.
      {Grey(scan::kHome), 0, "47E0 4700"},
      {Grey(scan::kHome, kShift), kNum, "47E0 4700"},
      {Grey(scan::kHome, kCtrl), 0, "77E0 7700"},
      {Grey(scan::kPgUp, kCtrl), 0, "84E0 8400"},
      {Grey(scan::kLeft, kCtrl), 0, "73E0 7300"},
      {Grey(scan::kDel), 0, "53E0 5300"},
      // Their Ctrl forms the 84-key keyboard lacked, and Alt with them.
      {Grey(scan::kUp, kCtrl), 0, "8DE0 none"},
      {Grey(scan::kDown, kCtrl), 0, "91E0 none"},
      {Grey(scan::kIns, kCtrl), 0, "92E0 none"},
      {Grey(scan::kDel, kCtrl), 0, "93E0 none"},
      {Grey(scan::kHome, kAlt), 0, "9700 none"},
      {Grey(scan::kUp, kAlt), 0, "9800 none"},
      {Grey(scan::kPgDn, kAlt), 0, "A100 none"},
      {Grey(scan::kDel, kAlt), 0, "A300 none"},
      // The keypad: Num Lock gives the digits, Shift reverses it.
      {Press(scan::kEnd), 0, "4F00 4F00"},
      {Press(scan::kEnd), kNum, "4F31 4F31"},
      {Press(scan::kEnd, kShift), 0, "4F31 4F31"},
      {Press(scan::kEnd, kShift), kNum, "4F00 4F00"},
      {Press(scan::kDel), kNum, "532E 532E"},
      {Press(scan::kPadCenter), kNum, "4C35 4C35"},
      {Press(scan::kPadCenter), 0, "4C00 none"},
      {Press(scan::kEnd, kCtrl), kNum, "7500 7500"},
      {Press(scan::kUp, kCtrl), 0, "8D00 none"},
      {Press(scan::kPadCenter, kCtrl), 0, "8F00 none"},
      {Press(scan::kPadMinus, kCtrl), 0, "8E00 none"},
      {Press(scan::kPadStar, kCtrl), 0, "9600 none"},
      {Press(scan::kPadPlus, kAlt), 0, "4E00 none"},
      {Press(scan::kPadStar, kAlt), 0, "3700 none"},
      // Alt with the keypad's digits types a character code: no word.
      {Press(scan::kEnd, kAlt), kNum, "none"},
      {Grey(scan::kSlash), 0, "E02F 352F"},
      {Grey(scan::kSlash, kCtrl), 0, "9500 none"},
      {Grey(scan::kSlash, kAlt), 0, "A400 none"},
      {Grey(scan::kEnter), 0, "E00D 1C0D"},
      {Grey(scan::kEnter, kCtrl), 0, "E00A 1C0A"},
      {Grey(scan::kEnter, kAlt), 0, "A600 none"},
      // Alt and Ctrl with keys that had no such word.
      {Press(scan::kEsc, kAlt), 0, "0100 none"},
      {Press(scan::kBackspace, kAlt), 0, "0E00 none"},
      {Press(scan::kTab, kCtrl), 0, "9400 none"},
      {Press(scan::kTab, kAlt), 0, "A500 none"},
      {Press(scan::kEnter, kAlt), 0, "1C00 none"},
      {Press(0x1A, kAlt), 0, "1A00 none"},  // [
      {Press(0x1B, kAlt), 0, "1B00 none"},  // ]
      {Press(0x27, kAlt), 0, "2700 none"},  // ;
      {Press(0x28, kAlt), 0, "2800 none"},  // '
      {Press(0x29, kAlt), 0, "2900 none"},  // `
      {Press(0x2B, kAlt), 0, "2B00 none"},  // backslash
      {Press(0x33, kAlt), 0, "3300 none"},  // ,
      {Press(0x34, kAlt), 0, "3400 none"},  // .
      {Press(scan::kSlash, kAlt), 0, "3500 none"},
      {Press(scan::kF11), 0, "8500 none"},
      {Press(scan::kF12, kShift), 0, "8800 none"},
      {Press(scan::kF11, kCtrl), 0, "8900 none"},
      {Press(scan::kF12, kAlt), 0, "8C00 none"},
      // Ctrl with these keys gives no word at all.
      {Press(scan::k1, kCtrl), 0, "none"},
      {Press(scan::k1 + 11, kCtrl), 0, "none"},  // =
      {Press(0x27, kCtrl), 0, "none"},
      {Press(0x28, kCtrl), 0, "none"},
      {Press(0x29, kCtrl), 0, "none"},
      {Press(0x33, kCtrl), 0, "none"},
      {Press(0x34, kCtrl), 0, "none"},
      {Press(scan::kSlash, kCtrl), 0, "none"},
      // PrtSc prints the screen; with Ctrl it is Ctrl-PrtSc; with Alt
      // SysRq.
      {Grey(scan::kPadStar), 0, "none"},
      {Grey(scan::kPadStar, kCtrl), 0, "7200 7200"},
      {Grey(scan::kPadStar, kAlt), 0, "none"},
      {Grey(scan::kDel, kCtrl | kAlt), 0, "none"},
      // Characters typed with Alt on the keypad, E0h and F0h among them.
      {key::AltKeypad(0x82), 0, "0082 0082"},
      {key::AltKeypad(0xE0), 0, "00E0 00E0"},
      {key::AltKeypad(0xF0), 0, "00F0 00F0"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(Words(c.press, c.locks), c.words)
        << key::Name(c.press) << " with 0040:0017 at " << Hex(c.locks);
  }
}

TEST_F(KeyboardBiosTest, EveryAsciiCharacterAsForCharGivesIt) {
  for (int c = 0; c < 0x80; ++c) {
    KeyPress press = key::PressOfChar(static_cast<uint8_t>(c));
    uint16_t want = key::ForChar(static_cast<uint8_t>(c));
    EXPECT_EQ(Words(press, 0), Hex(want) + " " + Hex(want))
        << key::Name(press) << " for " << Hex(static_cast<uint16_t>(c));
  }
}

TEST_F(KeyboardBiosTest, LockKeysAndInsSwitchTheirFlags) {
  struct {
    KeyPress press;
    uint8_t before;
    uint8_t after;  // the locks and Insert of 0040:0017
    const char* words;
  } cases[] = {
      {Press(scan::kCapsLock), 0, kCaps, "none"},
      {Press(scan::kCapsLock), kCaps, 0, "none"},
      {Press(scan::kNumLock), 0, kNum, "none"},
      {Press(scan::kScrollLock), 0, keyboard::kScrollLockOn, "none"},
      {Press(scan::kCapsLock, kCtrl), 0, 0, "none"},
      {Grey(scan::kIns), 0, kInsertBit, "52E0 5200"},
      {Grey(scan::kIns, kShift), kNum, kInsertBit | kNum, "52E0 5200"},
      {Press(scan::kIns), 0, kInsertBit, "5200 5200"},
      {Press(scan::kIns, kShift), kNum, kInsertBit | kNum, "5200 5200"},
      // The digit 0 and the Ctrl and Alt forms switch nothing.
      {Press(scan::kIns), kNum, kNum, "5230 5230"},
      {Grey(scan::kIns, kCtrl), 0, 0, "92E0 none"},
      {Grey(scan::kIns, kAlt), 0, 0, "A200 none"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Words(c.press, c.before), c.words) << key::Name(c.press);
    EXPECT_EQ(Hex(machine_.Peek(kKeyboardFlags) & 0xF0), Hex(c.after))
        << key::Name(c.press);
  }
}

TEST_F(KeyboardBiosTest, CtrlBreakIsCtrlWithBreakOrScrollLock) {
  int calls = 0;
  FarPtr routine = machine_.InstallRoutine([&] { ++calls; });
  machine_.PokeWord(VectorAddress(0x1B), routine.offset);
  machine_.PokeWord(FarPtr{0x6E, 0}, routine.segment);
  EXPECT_EQ(Words(Grey(scan::kScrollLock, kCtrl), 0), "0000 0000");
  EXPECT_EQ(Words(Press(scan::kScrollLock, kCtrl), 0), "0000 0000");
  EXPECT_EQ(calls, 2);
  // Break without Ctrl is Pause, which gives no word.
  EXPECT_EQ(Words(Grey(scan::kScrollLock), 0), "none");
  EXPECT_EQ(calls, 2);
}

TEST(KeyboardViewsTest, StoredWordsAsEachFunctionGivesThem) {
  struct {
    uint16_t stored;
    uint16_t extended;
    int standard;  // -1: none
  } cases[] = {
      {0x1E61, 0x1E61, 0x1E61}, {0x47E0, 0x47E0, 0x4700},
      {0x84E0, 0x84E0, 0x8400}, {0x8DE0, 0x8DE0, -1},
      {0xE00D, 0xE00D, 0x1C0D}, {0xE00A, 0xE00A, 0x1C0A},
      {0xE02F, 0xE02F, 0x352F}, {0x0EF0, 0x0E00, -1},
      {0x4CF0, 0x4C00, -1},     {0x00F0, 0x00F0, 0x00F0},
      {0x00E0, 0x00E0, 0x00E0}, {0x8500, 0x8500, -1},
      {0x8400, 0x8400, 0x8400}, {0x4C00, 0x4C00, 0x4C00},
      {0x0000, 0x0000, 0x0000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Hex(keyboard::ExtendedWord(c.stored)), Hex(c.extended))
        << Hex(c.stored);
    std::optional<uint16_t> standard = keyboard::StandardWord(c.stored);
    EXPECT_EQ(standard ? int{*standard} : -1, c.standard) << Hex(c.stored);
  }
}

}  // namespace
}  // namespace pc
