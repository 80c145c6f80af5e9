#include "panel/keyboard.h"

#include <gtest/gtest.h>

#include "panel/testing/panel_rig.h"
#include "pc/keys.h"

namespace panel {
namespace {

using testing::config;
using testing::TestPc;

TEST(BeepTest, OneToneOnEitherKindOfMachine) {
  // Models E0h, E1h and 3Ah take the INT 16h path, the others the timer.
  for (uint8_t model : {0xFC, 0xFD, 0xFF, 0xE0, 0xE1, 0x3A}) {
    TestPc pc(config(3, model));
    // Kept because either path must leave port 61h unchanged.
    uint8_t gate = pc.machine.port61();
    beep(pc.machine);
    beep(pc.machine);
    EXPECT_EQ(pc.machine.beeps(), 2) << int(model);
    EXPECT_EQ(pc.keys.beeps(), 2) << int(model);
    EXPECT_EQ(pc.machine.port61(), gate) << int(model);
  }
}

TEST(KeyReadTest, BiosAndDosGiveTheSameWordsForExtendedKeys) {
  TestPc pc;
  pc.keys.Type("a")
      .Key(pc::key::F(2))
      .Key(pc::key::kNull)
      .Type("a")
      .Key(pc::key::F(2))
      .Key(pc::key::kNull)
      .Key(pc::key::kEnter);
  EXPECT_EQ(bios_read_key(pc.machine), 0x1E61);
  EXPECT_EQ(bios_read_key(pc.machine), 0x3C00);
  EXPECT_EQ(bios_read_key(pc.machine), 0x0000);
  // Through DOS a character has no scan code.
  EXPECT_EQ(dos_read_key(pc.machine), 0x0061);
  EXPECT_EQ(dos_read_key(pc.machine), 0x3C00);
  // This key's second byte is 00h too, so the whole word is zero.
  EXPECT_EQ(dos_read_key(pc.machine), 0x0000);
  EXPECT_EQ(dos_read_key(pc.machine), 0x000D);
}

TEST(KeyReadTest, FlagsByteIsTheBiosOwn) {
  TestPc pc;
  pc.machine.SetCapsLock(true);
  EXPECT_EQ(keyboard_flags(pc.machine), CAPS_LOCK_FLAG);
  // The write replaces the whole byte, so Caps Lock goes off.
  set_keyboard_flags(pc.machine, INSERT_FLAG);
  EXPECT_EQ(pc.machine.keyboard_flags(), INSERT_FLAG);
}

}  // namespace
}  // namespace panel
