#include "pc/keyboard_bios.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "pc/keys.h"
#include "pc/machine.h"
#include "pc/testing/service_rig.h"

namespace pc {
namespace {

constexpr uint8_t kNum = keyboard::kNumLockOn;
constexpr uint8_t kCaps = kCapsLockBit;

using testing::Hex4;

class KeyboardBiosTest : public ::testing::Test, public testing::ServiceRig {
 protected:
  // Returns what the machine's INT 16h gives for the press of that name when
  // 0040:0017 holds flags before the press: "EXT STD", where EXT is the
  // AH=11h word and STD is the AH=01h word or "none". Returns "none" when the
  // press stores no word.
  std::string Words(std::string_view name, uint8_t flags = 0) {
    std::optional<KeyPress> press = key::PressNamed(name);
    if (!press) return "no key named " + std::string(name);
    machine_.Poke(kKeyboardFlags, flags);
    // Make another call in between, so that the empty polls below count as
    // single looks and not as a wait.
    Int16(0x0200);
    machine_.Press(*press);
    Regs extended = Int16(0x1100);
    if (extended.zf) return "none";
    Regs standard = Int16(0x0100);
    std::string words = Hex4(extended.ax) + " ";
    words += standard.zf ? "none" : Hex4(standard.ax);
    while (machine_.keys_waiting() > 0) Int16(0x1000);
    return words;
  }
};

TEST_F(KeyboardBiosTest, TheEnhancedKeyboardsWordsAndThe84KeyView) {
  struct {
    const char* key;
    const char* words;
  } cases[] = {
      // Keys the 84-key keyboard had give the same word in both views.
      {"A", "1E61 1E61"},
      {"Shift-A", "1E41 1E41"},
      {"Ctrl-A", "1E01 1E01"},
      {"Alt-A", "1E00 1E00"},
      {"Ctrl-Alt-A", "1E00 1E00"},
      {"Alt-Shift-1", "7800 7800"},
      {"Ctrl-2", "0300 0300"},
      {"Ctrl-Esc", "011B 011B"},
      {"Ctrl-Backspace", "0E7F 0E7F"},
      {"Shift-Tab", "0F00 0F00"},
      {"Ctrl-Enter", "1C0A 1C0A"},
      {"Alt-Space", "3920 3920"},
      {"Alt-F3", "6A00 6A00"},
      {"Alt--", "8200 8200"},
      {"Alt-=", "8300 8300"},
      {"Right Ctrl-Right Alt-A", "1E00 1E00"},
      {"Right Shift-Tab", "0F00 0F00"},
      {"Keypad *", "372A 372A"},
      // Caps Lock swaps the letters' case only, Shift swaps it back.
      {"A (Caps Lock on)", "1E41 1E41"},
      {"Shift-A (Caps Lock on)", "1E61 1E61"},
      {"Ctrl-A (Caps Lock on)", "1E01 1E01"},
      {"1 (Caps Lock on)", "0231 0231"},
      // The grey cursor keys: E0h in the low byte, 00h for AH=00h.
      {"Home", "47E0 4700"},
      {"Shift-Home (Num Lock on)", "47E0 4700"},
      {"Ctrl-Home", "77E0 7700"},
      {"Ctrl-PgUp", "84E0 8400"},
      {"Ctrl-Left", "73E0 7300"},
      {"Del", "53E0 5300"},
      // Their Ctrl forms, which the 84-key keyboard lacked, and Alt with them.
      {"Ctrl-Up", "8DE0 none"},
      {"Right Ctrl-Up", "8DE0 none"},
      {"Ctrl-Down", "91E0 none"},
      {"Ctrl-Ins", "92E0 none"},
      {"Ctrl-Del", "93E0 none"},
      {"Alt-Home", "9700 none"},
      {"Alt-Up", "9800 none"},
      {"Alt-PgDn", "A100 none"},
      {"Alt-Del", "A300 none"},
      {"Ctrl-Alt-Left", "9B00 none"},
      // The keypad: Num Lock gives the digits, Shift reverses it.
      {"Keypad 1", "4F00 4F00"},
      {"Keypad 1 (Num Lock on)", "4F31 4F31"},
      {"Shift-Keypad 1", "4F31 4F31"},
      {"Shift-Keypad 1 (Num Lock on)", "4F00 4F00"},
      {"Keypad . (Num Lock on)", "532E 532E"},
      {"Keypad 5 (Num Lock on)", "4C35 4C35"},
      {"Keypad 5", "4C00 none"},
      {"Shift-Keypad 5", "4C35 4C35"},
      {"Keypad -", "4A2D 4A2D"},
      {"Shift-Keypad + (Num Lock on)", "4E2B 4E2B"},
      {"Ctrl-Keypad 1 (Num Lock on)", "7500 7500"},
      {"Ctrl-Keypad 8", "8D00 none"},
      {"Ctrl-Keypad 5", "8F00 none"},
      {"Ctrl-Keypad -", "8E00 none"},
      {"Ctrl-Keypad *", "9600 none"},
      {"Alt-Keypad +", "4E00 none"},
      {"Alt-Keypad *", "3700 none"},
      // Alt with the keypad's digits types a character code: no word.
      {"Alt-Keypad 1 (Num Lock on)", "none"},
      {"Keypad /", "E02F 352F"},
      {"Ctrl-Keypad /", "9500 none"},
      {"Alt-Keypad /", "A400 none"},
      {"Keypad Enter", "E00D 1C0D"},
      {"Ctrl-Keypad Enter", "E00A 1C0A"},
      {"Alt-Keypad Enter", "A600 none"},
      // Alt and Ctrl with keys that had no such word.
      {"Alt-Esc", "0100 none"},
      {"Alt-Backspace", "0E00 none"},
      {"Ctrl-Tab", "9400 none"},
      {"Alt-Tab", "A500 none"},
      {"Alt-Enter", "1C00 none"},
      {"Alt-[", "1A00 none"},
      {"Alt-]", "1B00 none"},
      {"Alt-;", "2700 none"},
      {"Alt-'", "2800 none"},
      {"Alt-`", "2900 none"},
      {"Alt-\\", "2B00 none"},
      {"Alt-,", "3300 none"},
      {"Alt-.", "3400 none"},
      {"Alt-/", "3500 none"},
      {"F11", "8500 none"},
      {"Shift-F12", "8800 none"},
      {"Ctrl-F11", "8900 none"},
      {"Alt-F12", "8C00 none"},
      {"Alt-F11", "8B00 none"},
      // Ctrl with these keys gives no word at all.
      {"Ctrl-1", "none"},
      {"Ctrl-=", "none"},
      {"Ctrl-;", "none"},
      {"Ctrl-'", "none"},
      {"Ctrl-`", "none"},
      {"Ctrl-,", "none"},
      {"Ctrl-.", "none"},
      {"Ctrl-/", "none"},
      // PrtSc prints the screen. With Ctrl it is Ctrl-PrtSc, and with Alt it
      // is SysRq.
      {"PrtSc", "none"},
      {"Ctrl-PrtSc", "7200 7200"},
      {"Alt-PrtSc", "none"},
      // Ctrl-Alt-Del restarts the PC.
      {"Ctrl-Alt-Del", "none"},
      {"Ctrl-Alt-Keypad .", "none"},
      // Characters typed with Alt on the keypad, E0h and F0h among them.
      {"Character 82h", "0082 0082"},
      {"Character E0h", "00E0 00E0"},
      {"Character F0h", "00F0 00F0"},
      // Alt released after the digits of 0.
      {"Character 00h", "none"},
  };
  for (const auto& c : cases) EXPECT_EQ(Words(c.key), c.words) << c.key;
}

TEST_F(KeyboardBiosTest, EveryAsciiCharacterAsForCharGivesIt) {
  for (int c = 0; c < 0x80; ++c) {
    std::string name = key::Name(key::PressOfChar(static_cast<uint8_t>(c)));
    uint16_t want = key::ForChar(static_cast<uint8_t>(c));
    EXPECT_EQ(Words(name), Hex4(want) + " " + Hex4(want))
        << name << " for " << Hex4(static_cast<uint16_t>(c));
  }
}

TEST_F(KeyboardBiosTest, LockKeysAndInsSwitchTheirFlags) {
  struct {
    const char* key;
    uint8_t before;
    uint8_t after;  // the locks and Insert of 0040:0017
    const char* words;
  } cases[] = {
      {"Caps Lock", 0, kCaps, "none"},
      {"Caps Lock", kCaps, 0, "none"},
      {"Num Lock", 0, kNum, "none"},
      {"Num Lock", kNum | kCaps, kCaps, "none"},
      {"Scroll Lock", 0, keyboard::kScrollLockOn, "none"},
      {"Ctrl-Caps Lock", 0, 0, "none"},
      {"Ins", 0, kInsertBit, "52E0 5200"},
      {"Ins", kInsertBit, 0, "52E0 5200"},
      {"Shift-Ins", kNum, kInsertBit | kNum, "52E0 5200"},
      {"Keypad 0", 0, kInsertBit, "5200 5200"},
      {"Shift-Keypad 0", kNum, kInsertBit | kNum, "5200 5200"},
      // The digit 0 and the Ctrl and Alt forms toggle nothing.
      {"Keypad 0", kNum, kNum, "5230 5230"},
      {"Ctrl-Ins", 0, 0, "92E0 none"},
      {"Alt-Ins", 0, 0, "A200 none"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Words(c.key, c.before), c.words) << c.key;
    EXPECT_EQ(Hex4(machine_.Peek(kKeyboardFlags) & 0xF0), Hex4(c.after))
        << c.key << " with 0040:0017 at " << Hex4(c.before);
  }
}

TEST_F(KeyboardBiosTest, CtrlBreakIsCtrlWithBreakOrScrollLock) {
  int calls = 0;
  FarPtr routine = machine_.InstallRoutine([&] { ++calls; });
  machine_.PokeWord(VectorAddress(0x1B), routine.offset);
  machine_.PokeWord(FarPtr{0x6E, 0}, routine.segment);
  EXPECT_EQ(Words("Ctrl-Break"), "0000 0000");
  EXPECT_EQ(Words("Ctrl-Scroll Lock"), "0000 0000");
  EXPECT_EQ(calls, 2);
  // Break without Ctrl is Pause, which gives no word.
  EXPECT_EQ(Words("Break"), "none");
  EXPECT_EQ(calls, 2);
}

TEST(KeyboardViewsTest, StoredWordsAsEachFunctionGivesThem) {
  struct {
    uint16_t stored;
    uint16_t extended;
    int standard;  // -1 for none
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
    EXPECT_EQ(Hex4(keyboard::ExtendedWord(c.stored)), Hex4(c.extended))
        << Hex4(c.stored);
    std::optional<uint16_t> standard = keyboard::StandardWord(c.stored);
    EXPECT_EQ(standard ? int{*standard} : -1, c.standard) << Hex4(c.stored);
  }
}

}  // namespace
}  // namespace pc
