#include <gtest/gtest.h>

#include <string>

#include "pc/machine.h"
#include "pc/testing/headless.h"
#include "pc/testing/mem_file_system.h"
#include "pc/testing/screen_rows.h"

namespace pc {
namespace {

class VideoBiosTest : public ::testing::Test {
 protected:
  explicit VideoBiosTest(MachineConfig config = {})
      : machine_(config, keys_, files_) {}

  Regs Call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    Regs r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    machine_.Int(0x10, r);
    return r;
  }
  void Teletype(const std::string& s) {
    for (char c : s) Call(static_cast<uint16_t>(0x0E00 | (uint8_t)c));
  }
  std::string Row(int r) { return pc::testing::ScreenRow(machine_, r); }
  void SetCursor(int row, int col) {
    Call(0x0200, 0, 0, static_cast<uint16_t>((row << 8) | col));
  }

  HeadlessFrontEnd keys_;
  MemFileSystem files_;
  Machine machine_;
};

TEST_F(VideoBiosTest, SetModeClearsScreenAndHomesCursor) {
  Teletype("hello\r\nworld");
  Call(0x0600 | 0, 0x4E00, 0x0000, 0x0505);  // colour a corner
  Call(0x0007);
  EXPECT_EQ(machine_.video().mode(), 7);
  EXPECT_EQ(machine_.video().cursor_row(), 0);
  EXPECT_EQ(machine_.video().cursor_col(), 0);
  EXPECT_EQ(machine_.video().cursor_shape(), 0x0B0C);
  for (int r = 0; r < 25; ++r) {
    for (int c = 0; c < 80; ++c) {
      ASSERT_EQ(machine_.CellAt(r, c), (Cell{0x20, 0x07})) << r << "," << c;
    }
  }
  Regs r = Call(0x0F00);
  EXPECT_EQ(r.al(), 7);
  EXPECT_EQ(r.ah(), 80);
}

TEST_F(VideoBiosTest, ModeColumnsAndInvalidModes) {
  const int columns[] = {40, 40, 80, 80, 40, 40, 80, 80};
  for (int mode = 0; mode < 8; ++mode) {
    Call(static_cast<uint16_t>(mode));
    EXPECT_EQ(Call(0x0F00).ah(), columns[mode]) << mode;
  }
  Call(0x0003);
  Call(0x0008);  // mode 8 exists only on the class-3 machine
  EXPECT_EQ(machine_.video().mode(), 3);
}

TEST_F(VideoBiosTest, TeletypeWrapsAtLastColumnWithoutDelay) {
  Teletype(std::string(80, 'x'));
  EXPECT_EQ(machine_.video().cursor_row(), 1);
  EXPECT_EQ(machine_.video().cursor_col(), 0);
  Teletype("\r\nnext");
  EXPECT_EQ(Row(0), std::string(80, 'x'));
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(Row(2), "next");
}

TEST_F(VideoBiosTest, TeletypeControlsAndScroll) {
  Teletype("ab\bc\rZ");
  EXPECT_EQ(Row(0), "Zc");
  Teletype("\x07");
  EXPECT_EQ(machine_.beeps(), 1);
  EXPECT_EQ(Row(0), "Zc");  // BEL writes nothing
  for (int i = 1; i <= 25; ++i) Teletype("\r\nline " + std::to_string(i));
  EXPECT_EQ(machine_.video().cursor_row(), 24);
  EXPECT_EQ(Row(0), "line 1");
  EXPECT_EQ(Row(24), "line 25");
  Teletype("\b\b\b\b\b\b\b\b\b");  // backspace stops at column 0
  EXPECT_EQ(machine_.video().cursor_col(), 0);
}

TEST_F(VideoBiosTest, TeletypeKeepsCellAttributes) {
  Call(0x0600, 0x1E00, 0, 0x184F);  // whole screen yellow on blue
  Teletype("A");
  EXPECT_EQ(machine_.CellAt(0, 0), (Cell{'A', 0x1E}));
}

TEST_F(VideoBiosTest, TeletypeScrollFillsNewRowWithAttributeAtCursor) {
  Call(0x0600, 0x1E00, 0, 0x184F);  // whole screen yellow on blue
  SetCursor(24, 0);
  Call(0x0941, 0x004F, 1);  // 'A' in 4Fh where the carriage return lands
  SetCursor(24, 10);
  Call(0x0942, 0x002A, 1);  // 'B' in 2Ah where the cursor starts
  Teletype("\r\n");
  EXPECT_EQ(machine_.video().cursor_row(), 24);
  EXPECT_EQ(machine_.video().cursor_col(), 0);
  EXPECT_EQ(machine_.CellAt(23, 0), (Cell{'A', 0x4F}));
  EXPECT_EQ(machine_.CellAt(23, 10), (Cell{'B', 0x2A}));
  EXPECT_EQ(machine_.CellAt(23, 1), (Cell{' ', 0x1E}));
  for (int c = 0; c < 80; ++c) {
    ASSERT_EQ(machine_.CellAt(24, c), (Cell{' ', 0x4F})) << c;
  }
}

TEST_F(VideoBiosTest, ScrollWindowMovesOnlyInside) {
  for (int i = 0; i < 5; ++i) {
    SetCursor(i, 0);
    Teletype(std::string(10, static_cast<char>('0' + i)));
  }
  Call(0x0601, 0x7000, 0x0102, 0x0305);  // rows 1..3, columns 2..5, one line
  EXPECT_EQ(Row(0), "0000000000");
  EXPECT_EQ(Row(1), "1122221111");
  EXPECT_EQ(Row(2), "2233332222");
  EXPECT_EQ(Row(3), "33    3333");
  EXPECT_EQ(machine_.CellAt(3, 2).attribute, 0x70);
  EXPECT_EQ(machine_.CellAt(3, 6).attribute, 0x07);
  EXPECT_EQ(Row(4), "4444444444");
  Call(0x0600, 0x1700, 0x0000, 0x184F);  // AL=0 clears the window
  EXPECT_EQ(Row(0), "");
  EXPECT_EQ(machine_.CellAt(24, 79), (Cell{0x20, 0x17}));
}

TEST_F(VideoBiosTest, WriteAndReadCellsAtCursor) {
  SetCursor(2, 78);
  Call(0x0941, 0x001F, 3);  // 'A' in 1Fh three times: wraps to row 3
  EXPECT_EQ(machine_.CellAt(2, 78), (Cell{'A', 0x1F}));
  EXPECT_EQ(machine_.CellAt(2, 79), (Cell{'A', 0x1F}));
  EXPECT_EQ(machine_.CellAt(3, 0), (Cell{'A', 0x1F}));
  EXPECT_EQ(machine_.video().cursor_col(), 78);  // not moved
  Call(0x0A20, 0, 1);                            // AH=0Ah keeps the attribute
  EXPECT_EQ(machine_.CellAt(2, 78), (Cell{' ', 0x1F}));
  EXPECT_EQ(machine_.video().cursor_col(), 78);
  SetCursor(2, 79);
  Regs r = Call(0x0800);
  EXPECT_EQ(r.al(), 'A');
  EXPECT_EQ(r.ah(), 0x1F);
}

TEST_F(VideoBiosTest, CursorPositionAndShape) {
  SetCursor(12, 34);
  Call(0x0100, 0, 0x2000);
  Regs r = Call(0x0300);
  EXPECT_EQ(r.dh(), 12);
  EXPECT_EQ(r.dl(), 34);
  EXPECT_EQ(r.cx, 0x2000);
  EXPECT_EQ(machine_.video().cursor_shape(), 0x2000);
}

TEST_F(VideoBiosTest, AdapterAndShadowQueriesUnansweredOnPlainMachine) {
  Regs r = Call(0x1200, 0x0010, 0);
  EXPECT_EQ(r.cx, 0);
  Regs q;
  q.ax = 0xFE00;
  q.es = 0xB800;
  q.di = 0;
  machine_.Int(0x10, q);
  EXPECT_EQ(q.es, 0xB800);
  EXPECT_EQ(q.di, 0);
  r = Call(0x1130, 0, 0, 0x0042);
  EXPECT_EQ(r.dl(), 0x42);
}

class ChromaboxTest : public VideoBiosTest {
 protected:
  ChromaboxTest() : VideoBiosTest(Config()) {}
  static MachineConfig Config() {
    MachineConfig c;
    c.adapter_rows = 43;
    return c;
  }
};

TEST_F(ChromaboxTest, AnswersAndHas43Rows) {
  EXPECT_NE(Call(0x1200, 0x0010, 0).cx, 0);
  EXPECT_EQ(Call(0x1130, 0).dl(), 42);
  EXPECT_EQ(machine_.video().rows(), 43);
  EXPECT_EQ(machine_.Peek(kAdapterInfo) & 0x08, 0);
  for (int i = 0; i < 43; ++i) Teletype("\r\n");
  EXPECT_EQ(machine_.video().cursor_row(), 42);
}

class ShadowHostTest : public VideoBiosTest {
 protected:
  ShadowHostTest() : VideoBiosTest(Config()) {}
  static MachineConfig Config() {
    MachineConfig c;
    c.shadow_host = true;
    c.shadow_segment = 0x7000;
    return c;
  }
};

TEST_F(ShadowHostTest, GivesBufferAndCopiesOnUpdate) {
  Regs q;
  q.ax = 0xFE00;
  q.es = 0xB800;
  machine_.Int(0x10, q);
  ASSERT_EQ(q.es, 0x7000);
  ASSERT_EQ(q.di, 0);
  // Writing the shadow buffer shows nothing until the update call.
  uint16_t cell = 2 * (80 * 3 + 5);
  machine_.Poke(FarPtr{cell, 0x7000}, 'S');
  machine_.Poke(FarPtr{static_cast<uint16_t>(cell + 1), 0x7000}, 0x4F);
  EXPECT_EQ(machine_.CellAt(3, 5).character, ' ');
  Regs u;
  u.ax = 0xFF00;
  u.es = 0x7000;
  u.di = cell;
  u.cx = 1;
  machine_.Int(0x10, u);
  EXPECT_EQ(machine_.CellAt(3, 5), (Cell{'S', 0x4F}));
  ASSERT_EQ(machine_.video().shadow_updates().size(), 1u);
  EXPECT_EQ(machine_.video().shadow_updates()[0].cells, 1);
  // Asked again with its own address, the host gives it back unchanged.
  Regs again;
  again.ax = 0xFE00;
  again.es = 0x7000;
  machine_.Int(0x10, again);
  EXPECT_EQ(again.es, 0x7000);
}

class Class3Test : public VideoBiosTest {
 protected:
  Class3Test() : VideoBiosTest(Config()) {}
  static MachineConfig Config() {
    MachineConfig c;
    c.model_byte = 0xE0;
    c.start_mode = 3;
    return c;
  }
};

TEST_F(Class3Test, HasMode8AndItsOwnSegment) {
  Call(0x0008);
  EXPECT_EQ(machine_.video().mode(), 8);
  EXPECT_EQ(Call(0x0F00).ah(), 80);
  EXPECT_EQ(machine_.video().screen_segment(), 0xE000);
  machine_.Poke(FarPtr{0, 0xE000}, 'Q');
  EXPECT_EQ(machine_.CellAt(0, 0).character, 'Q');
}

}  // namespace
}  // namespace pc
