/*
 * Checks the console services against an emulated machine. The tests prepare the machine by poking
 * video memory, pressing keys or writing a port, call the service, and compare its results or the
 * machine's own cells, cursor, port and beep count. The fixture gives each test a new rig, so no
 * screen content, waiting key or beep carries over.
 */
#include "console/bios.h"

#include <gtest/gtest.h>

#include "console/testing/console_rig.h"
#include "pc/keys.h"
#include "pc/memory.h"
#include "pc/run.h"

namespace console {
namespace {

class BiosTest : public ::testing::Test {
 protected:
  // Puts a cell straight into colour video memory (mode 3).
  void PutCell(int row, int col, uint8_t ch, uint8_t attr) {
    // A cell takes two bytes, the character first, and a row has 80 cells: row 5, column 5 gives
    // (5 * 80 + 5) * 2 = 810, with the attribute at 811.
    pc::FarPtr at{static_cast<uint16_t>((row * 80 + col) * 2), 0xB800};
    rig_.machine.Poke(at, ch);
    rig_.machine.Poke(pc::FarPtr{static_cast<uint16_t>(at.offset + 1), 0xB800},
                      attr);
  }

  testing::ConsoleRig rig_;
  // Refers into rig_, which must therefore stay declared before it.
  Bios& bios_ = rig_.con.bios();
};

TEST_F(BiosTest, GetModeGivesTheModeWithHighByteZero) {
  EXPECT_EQ(bios_.BiosGetMode(), 3);
  // A second machine in another mode shows that 3 is not a fixed answer.
  testing::ConsoleRig mono(pc::MachineConfig{.start_mode = 7});
  EXPECT_EQ(mono.con.bios().BiosGetMode(), 7);
}

TEST_F(BiosTest, SetModeClearsTheScreenAndHomesTheCursor) {
  PutCell(5, 5, 'X', 0x1F);
  bios_.BiosSetCursor(10, 20, 0);
  bios_.BiosSetMode(2);
  EXPECT_EQ(rig_.machine.video().mode(), 2);
  EXPECT_EQ(rig_.machine.CellAt(5, 5), (pc::Cell{' ', 0x07}));
  EXPECT_EQ(rig_.machine.video().cursor_row(), 0);
  EXPECT_EQ(rig_.machine.video().cursor_col(), 0);
}

TEST_F(BiosTest, GetCursorStoresFullSixteenBitValues) {
  bios_.BiosSetCursor(12, 79, 0);
  // With -1 every bit is set, so a store of the low byte alone would leave 0xFF0C, which is -244
  // and not 12.
  int16_t row = -1, col = -1, top = -1, bottom = -1;
  bios_.BiosGetCursor(0, row, col, top, bottom);
  EXPECT_EQ(row, 12);
  EXPECT_EQ(col, 79);
  EXPECT_EQ(top, 6);  // The colour text cursor covers lines 6..7.
  EXPECT_EQ(bottom, 7);
  EXPECT_EQ(rig_.machine.video().cursor_row(), 12);
  EXPECT_EQ(rig_.machine.video().cursor_col(), 79);
}

TEST_F(BiosTest, ReadCellGivesCharacterAndAttribute) {
  PutCell(3, 4, 'Q', 0x4E);
  bios_.BiosSetCursor(3, 4, 0);
  uint8_t ch = 0, attr = 0;
  bios_.BiosReadCell(0, ch, attr);
  EXPECT_EQ(ch, 'Q');
  EXPECT_EQ(attr, 0x4E);
}

TEST_F(BiosTest, WriteCharsKeepsAttributesAndCursor) {
  PutCell(3, 4, 'Q', 0x4E);
  PutCell(3, 5, 'R', 0x1F);
  PutCell(3, 6, 'S', 0x70);
  bios_.BiosSetCursor(3, 4, 0);
  bios_.BiosWriteChars(0, 1, ' ');
  EXPECT_EQ(rig_.machine.CellAt(3, 4), (pc::Cell{' ', 0x4E}));
  EXPECT_EQ(rig_.machine.CellAt(3, 5), (pc::Cell{'R', 0x1F}));
  bios_.BiosSetCursor(3, 5, 0);
  // The two cells have different attributes, so one attribute spread over both would show.
  bios_.BiosWriteChars(0, 2, '*');
  EXPECT_EQ(rig_.machine.CellAt(3, 5), (pc::Cell{'*', 0x1F}));
  EXPECT_EQ(rig_.machine.CellAt(3, 6), (pc::Cell{'*', 0x70}));
  EXPECT_EQ(rig_.machine.video().cursor_row(), 3);
  EXPECT_EQ(rig_.machine.video().cursor_col(), 5);
}

TEST_F(BiosTest, ReadKeyGivesCharacterAndScanCode) {
  rig_.keys.Type("a").Key(pc::key::F(1)).Key(pc::key::kPadPlus);
  uint8_t ch = 0, scan = 0;
  bios_.BiosReadKey(ch, scan);
  EXPECT_EQ(ch, 'a');
  EXPECT_EQ(scan, 0x1E);
  bios_.BiosReadKey(ch, scan);
  EXPECT_EQ(ch, 0);
  EXPECT_EQ(scan, 0x3B);
  bios_.BiosReadKey(ch, scan);
  EXPECT_EQ(ch, '+');
  EXPECT_EQ(scan, 0x4E);
}

TEST_F(BiosTest, KeyWaitingLeavesTheKeyInTheBuffer) {
  rig_.machine.PressKey(pc::key::kCtrlPgUp);
  uint16_t key = 0;
  EXPECT_TRUE(bios_.BiosKeyWaiting(key));
  EXPECT_EQ(key, 0x8400);
  // Cleared so that the second call has to store the key again, which it can do only if the first
  // left it in the buffer.
  key = 0;
  EXPECT_TRUE(bios_.BiosKeyWaiting(key));
  EXPECT_EQ(key, 0x8400);
  uint8_t ch = 1, scan = 0;
  bios_.BiosReadKey(ch, scan);
  EXPECT_EQ(ch, 0);
  EXPECT_EQ(scan, 0x84);
  // The read above emptied the buffer. The marker value shows that a false result leaves key
  // alone.
  key = 0xBEEF;
  EXPECT_FALSE(bios_.BiosKeyWaiting(key));
  EXPECT_EQ(key, 0xBEEF);
}

TEST_F(BiosTest, SpeakerBeepSoundsOnceAndRestoresPort61) {
  rig_.machine.Out(0x61, 0x33);       // Gate and data on: a tone sounds.
  EXPECT_EQ(bios_.BiosGetMode(), 3);  // This call ends that tone.
  // Counted after the earlier tone has ended, so the difference is the beep of SpeakerBeep alone.
  int before = rig_.machine.beeps();
  bios_.SpeakerBeep();
  EXPECT_EQ(rig_.machine.port61(), 0x33);
  EXPECT_EQ(rig_.machine.beeps(), before + 1);
  // Now both speaker bits start clear, the opposite case for the restore.
  rig_.machine.Out(0x61, 0x30);
  EXPECT_EQ(bios_.BiosGetMode(), 3);
  bios_.SpeakerBeep();
  EXPECT_EQ(rig_.machine.port61(), 0x30);
  EXPECT_EQ(rig_.machine.beeps(), before + 2);
}

TEST_F(BiosTest, CtrlBreakThroughNullInterruptOnlyQueuesTheNullKey) {
  pc::FarPtr vector = pc::VectorAddress(0x1B);
  // An interrupt vector holds the offset in its first word and the segment two bytes further on.
  rig_.machine.PokeWord(vector, bios_.NullInterruptOffset());
  rig_.machine.PokeWord(pc::FarPtr{static_cast<uint16_t>(vector.offset + 2), 0},
                        bios_.NullInterruptSegment());
  EXPECT_FALSE(rig_.machine.BreakVectorIsDefault());
  rig_.con.output().Write("Choose:");
  std::vector<std::string> screen = rig_.Screen();

  rig_.keys.CtrlBreak();
  // Both start at 1, so the zeros expected below must come from the key that was read.
  uint8_t ch = 1, scan = 1;
  pc::RunResult run = pc::RunProgram(rig_.machine, [&](pc::Machine&) {
    bios_.BiosReadKey(ch, scan);
    return 0;
  });
  EXPECT_TRUE(run.completed);
  EXPECT_EQ(ch, 0);
  EXPECT_EQ(scan, 0);
  EXPECT_EQ(rig_.machine.keys_waiting(), 0u);
  EXPECT_EQ(rig_.Screen(), screen);
  // "Choose:" has seven characters and this column counts from 0, so the cursor has not moved
  // since the text.
  EXPECT_EQ(rig_.machine.video().cursor_col(), 7);
  EXPECT_EQ(rig_.machine.PeekWord(vector), bios_.NullInterruptOffset());
  EXPECT_EQ(rig_.machine.beeps(), 0);
}

}  // namespace
}  // namespace console
