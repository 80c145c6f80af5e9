// INT 16h around the keyboard interrupt: the ring in BIOS memory, the two
// views of one buffer, the keys held, and presses from a script.
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "pc/key_press.h"
#include "pc/keyboard_bios.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/testing/headless.h"
#include "pc/testing/mem_file_system.h"
#include "pc/testing/service_rig.h"

namespace pc {
namespace {

using testing::Hex4;

KeyPress Named(const char* name) {
  std::optional<KeyPress> press = key::PressNamed(name);
  EXPECT_TRUE(press.has_value()) << name;
  return press.value_or(KeyPress{});
}

class KeyboardServicesTest : public ::testing::Test,
                             public testing::ServiceRig {
 protected:
  // Returns the words that INT 16h function ah reads until the buffer is
  // empty. Each read follows a look with function ah + 1, which checks that
  // the look sees the same word.
  std::string ReadAll(uint8_t ah) {
    std::string words;
    for (;;) {
      Regs look = Int16(static_cast<uint16_t>((ah + 1) << 8));
      if (look.zf) return words;
      Regs read = Int16(static_cast<uint16_t>(ah << 8));
      if (read.ax != look.ax) words += "(looked at " + Hex4(look.ax) + ") ";
      words += Hex4(read.ax) + " ";
    }
  }
  void Press(const char* name) { machine_.Press(Named(name)); }
  uint16_t Offset(FarPtr at) { return machine_.PeekWord(at); }
};

TEST_F(KeyboardServicesTest, TheBufferIsThePcsRingInBiosMemory) {
  EXPECT_EQ(Hex4(Offset(kBufferHead)), "001E");
  EXPECT_EQ(Hex4(Offset(kBufferTail)), "001E");
  EXPECT_EQ(Hex4(Offset(kBufferStartPointer)), "001E");
  EXPECT_EQ(Hex4(Offset(kBufferEndPointer)), "003E");
  Press("Ctrl-Up");
  Press("A");
  EXPECT_EQ(Hex4(machine_.PeekWord(FarPtr{0x001E, 0x0040})), "8DE0");
  EXPECT_EQ(Hex4(machine_.PeekWord(FarPtr{0x0020, 0x0040})), "1E61");
  EXPECT_EQ(Hex4(Offset(kBufferTail)), "0022");
  EXPECT_EQ(Hex4(Int16(0x1000).ax), "8DE0");
  EXPECT_EQ(Hex4(Offset(kBufferHead)), "0020");
  EXPECT_EQ(Hex4(Int16(0x0000).ax), "1E61");
  // Go around the ring: after 003Ch, the next word goes to the ring's start.
  std::string tails;
  for (int i = 0; i < 16; ++i) {
    Press("B");
    tails += Hex4(Offset(kBufferTail)) + " ";
    EXPECT_EQ(Hex4(Int16(0x0000).ax), "3062") << i;
  }
  EXPECT_EQ(tails,
            "0024 0026 0028 002A 002C 002E 0030 0032 0034 0036 0038 003A "
            "003C 001E 0020 0022 ");
  // A word a program puts in the ring itself is read like a key.
  machine_.PokeWord(FarPtr{0x0022, 0x0040}, 0x2C7A);
  machine_.PokeWord(kBufferTail, 0x0024);
  EXPECT_EQ(machine_.keys_waiting(), 1u);
  EXPECT_EQ(Hex4(Int16(0x0000).ax), "2C7A");
  // Fifteen words fill it; the sixteenth is lost.
  for (int i = 0; i < 16; ++i) Press("C");
  EXPECT_EQ(machine_.keys_waiting(), 15u);
  EXPECT_EQ(Hex4(Offset(kBufferTail)), "0022");
  // Setting the head to the tail empties it, as programs do.
  machine_.PokeWord(kBufferHead, Offset(kBufferTail));
  EXPECT_TRUE(Int16(0x0100).zf);
}

TEST_F(KeyboardServicesTest, TheTwoViewsOfOneBuffer) {
  const char* presses[] = {
      "Ctrl-Up",  "Home", "Keypad 5",      "Alt-Backspace",
      "Keypad /", "F11",  "Character F0h", "Ctrl-Keypad Enter"};
  for (const char* name : presses) Press(name);
  EXPECT_EQ(ReadAll(0x10), "8DE0 47E0 4C00 0E00 E02F 8500 00F0 E00A ");
  Int16(0x0200);
  for (const char* name : presses) Press(name);
  EXPECT_EQ(ReadAll(0x00), "4700 352F 00F0 1C0A ");
}

TEST_F(KeyboardServicesTest, LookingTakesOutWhatThe84KeyViewLacks) {
  Press("Ctrl-Up");
  Press("F11");
  Press("A");
  // AH=11h returns the first word as stored and leaves it in the buffer.
  EXPECT_EQ(Hex4(Int16(0x1100).ax), "8DE0");
  EXPECT_EQ(machine_.keys_waiting(), 3u);
  // AH=01h takes out the two words before the one that it shows.
  EXPECT_EQ(Hex4(Int16(0x0100).ax), "1E61");
  EXPECT_EQ(machine_.keys_waiting(), 1u);
  Int16(0x0000);
  Press("Alt-Up");
  Regs look = Int16(0x0100);
  EXPECT_TRUE(look.zf);
  EXPECT_EQ(Hex4(look.ax), "0100");  // AX untouched without a key
  EXPECT_EQ(machine_.keys_waiting(), 0u);
}

// A front end in which each poll brings in the next batch of presses, like
// keys typed while the program looks.
class PollingFrontEnd : public HeadlessFrontEnd {
 public:
  std::deque<std::vector<const char*>> batches;

  void PollKeys(Machine& machine, int /*empty_polls*/) override {
    if (batches.empty()) return;
    for (const char* name : batches.front()) machine.Press(Named(name));
    batches.pop_front();
  }
};

TEST(KeyboardPollTest, ALookFindsNoKeyWhenThePollBroughtOnlyWhatTheViewLacks) {
  const struct {
    uint16_t ax;                       // the look: AH=01h or AH=11h
    std::vector<const char*> brought;  // by the poll, into an empty buffer
    const char* seen;                  // AX, or "none" (ZF set)
    size_t left;                       // words in the buffer afterwards
  } cases[] = {
      {0x0100, {"F11"}, "none", 0},
      {0x0100, {"Alt-Up"}, "none", 0},
      {0x0100, {"F11", "Ctrl-Up", "A"}, "1E61", 1},
      {0x1100, {"F11"}, "8500", 1},
  };
  for (const auto& c : cases) {
    const std::string what =
        Hex4(c.ax) + " after " + std::to_string(c.brought.size()) + " presses";
    PollingFrontEnd front;
    front.batches.push_back(c.brought);
    MemFileSystem files;
    Machine machine(MachineConfig{}, front, files);
    Regs r;
    r.ax = c.ax;
    machine.Int(0x16, r);
    EXPECT_EQ(r.zf ? std::string("none") : Hex4(r.ax), c.seen) << what;
    if (r.zf) {
      EXPECT_EQ(Hex4(r.ax), Hex4(c.ax)) << what << ": AX changed";
    }
    EXPECT_EQ(machine.keys_waiting(), c.left) << what;
    EXPECT_TRUE(front.batches.empty()) << what;
  }
}

TEST_F(KeyboardServicesTest, WordsQueuedVerbatimReadAsTheyAre) {
  machine_.PressKey(0x8500);
  machine_.PressKey(0x0EF0);
  machine_.PressKey(0x47E0);
  EXPECT_EQ(ReadAll(0x00), "8500 0EF0 47E0 ");
  Int16(0x0200);
  machine_.PressKey(0x0EF0);
  machine_.PressKey(0xE00D);
  EXPECT_EQ(ReadAll(0x10), "0EF0 E00D ");
  // The mark stays with the word's slot, around the ring and back.
  for (int i = 0; i < 20; ++i) {
    machine_.PressKey(0xA500);
    Press("Ctrl-Up");
    EXPECT_EQ(Hex4(Int16(0x0000).ax), "A500") << i;
  }
  // A reset forgets the marks together with the words.
  machine_.PressKey(0x8500);
  machine_.Reset();
  Press("Ctrl-Up");
  EXPECT_EQ(Hex4(machine_.PeekWord(FarPtr{0x001E, 0x0040})), "8DE0");
  EXPECT_TRUE(Int16(0x0100).zf);
}

TEST_F(KeyboardServicesTest, TheKeysHeldUntilTheBufferIsFoundEmpty) {
  struct {
    const char* key;
    const char* ax;  // AH=12h while the key is held, then after release
  } cases[] = {
      {"Ctrl-A", "0104 0000"},       {"Right Ctrl-A", "0404 0000"},
      {"Alt-A", "0208 0000"},        {"Right Alt-A", "0808 0000"},
      {"Shift-A", "0002 0000"},      {"Right Shift-A", "0001 0000"},
      {"Ctrl-Alt-Del", "030C 0000"}, {"Caps Lock", "4040 0040"},
      {"Num Lock", "2020 0020"},     {"Scroll Lock", "1010 0010"},
      {"Alt-PrtSc", "8208 0000"},    {"Right Alt-Shift-F1", "080A 0000"},
  };
  for (const auto& c : cases) {
    machine_.Poke(kKeyboardFlags, 0x00);
    Int16(0x0200);
    Press(c.key);
    Regs held = Int16(0x1200);
    EXPECT_EQ(Int16(0x0200).al(), held.al()) << c.key;
    while (machine_.keys_waiting() > 0) Int16(0x1000);
    Int16(0x1100);
    Regs after = Int16(0x1200);
    EXPECT_EQ(Hex4(held.ax) + " " + Hex4(after.ax), c.ax) << c.key;
  }
}

// Bit 7 of the AH that AH=12h returns comes only from SysRq held (bit 2 of
// 0040:0018). It does not come from Ins held (bit 7 there), nor from any bit
// of 0040:0096 or of the shift flags.
TEST_F(KeyboardServicesTest, TheTopBitOfTheKeysHeldIsSysRqAlone) {
  for (uint8_t shift : {0x00, 0xFF}) {
    machine_.Poke(kKeyboardFlags, shift);
    for (int held = 0; held < 0x100; ++held) {
      for (int right = 0; right < 0x100; ++right) {
        machine_.Poke(kKeyboardFlags2, static_cast<uint8_t>(held));
        machine_.Poke(kKeyboardFlags3, static_cast<uint8_t>(right));
        const bool sysrq = (held & keyboard::kSysRqDown) != 0;
        const bool top = (Int16(0x1200).ah() & 0x80) != 0;
        if (top != sysrq) {
          ADD_FAILURE() << "0040:0017 " << Hex4(shift) << ", 0040:0018 "
                        << Hex4(static_cast<uint16_t>(held)) << ", 0040:0096 "
                        << Hex4(static_cast<uint16_t>(right)) << ": bit 7 is "
                        << top;
          return;
        }
      }
    }
  }
}

TEST_F(KeyboardServicesTest, ScriptedPressesAndTheOnesWithoutAWord) {
  keys_.Press(Named("Ctrl-1"))
      .Press(Named("Ctrl-Up"))
      .Press(Named("A"))
      .Press(Named("Ctrl-Up"));
  // Ctrl-1 gives no word and the wait goes on; Ctrl-Up is taken out.
  EXPECT_EQ(Hex4(Int16(0x0000).ax), "1E61");
  EXPECT_EQ(keys_.steps_left(), 1u);
  EXPECT_EQ(Hex4(Int16(0x1000).ax), "8DE0");
  EXPECT_TRUE(keys_.script_done());
}

}  // namespace
}  // namespace pc
