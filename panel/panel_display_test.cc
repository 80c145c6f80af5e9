// Tests of drawing and clearing: both drawing paths, the retrace wait, the
// shadow updates and the steps of show_panel that the options select.
#include <gtest/gtest.h>

#include <string>

#include "panel/panel.h"
#include "panel/testing/panel_rig.h"
#include "pc/assert.h"
#include "pc/keys.h"

namespace panel {
namespace {

using testing::config;
using testing::FieldTable;
using testing::TestPc;

// The helpers take their last two arguments in opposite order: static_field has the attribute
// class before the flags, input_field the flags before the class. Both kinds of constant are
// uint8_t, so the compiler does not catch a swap. The table mixes fields that must show at once
// with one hidden, one blanked and one of length 0.
void fill(FieldTable& t) {
  t.static_field(1, 1, "Top left")
      .static_field(2, 75, "runs past the end", PA_BRIGHT)
      .input_field(5, 10, "ab", 0, PA_REVERSE)
      .input_field(6, 10, "hidden", PF_HIDE_FIRST)
      .input_field(7, 10, "blank", PF_BLANK_FIRST)
      .static_field(8, 1, "")
      .static_field(25, 71, "bottom row");
}

// Differs from config(mode) in shadow_host alone, so a change in behaviour between the two comes
// from the shadow buffer.
pc::MachineConfig shadowed(uint8_t mode) {
  pc::MachineConfig c = config(mode);
  c.shadow_host = true;
  return c;
}

TEST(PanelDrawTest, DirectWritesShowFieldsInTheirAttributes) {
  TestPc pc(config(3));
  FieldTable t;
  fill(t);
  ASSERT_EQ(pc.show(PO_DRAW | PO_CLEAR, t.data(), t.count()), 0);
  EXPECT_EQ(pc.row(0), "Top left");
  // A directly written field runs on into the next row.
  EXPECT_EQ(pc.row(1).substr(74), "runs p");
  // The field starts at index 74, so 80 - 74 = 6 of its 17 characters fit on row 1 and the other
  // 11 open row 2.
  EXPECT_EQ(pc.row(2), "ast the end");
  EXPECT_EQ(pc.row(4), "         ab");
  EXPECT_EQ(pc.row(5), "");  // PF_HIDE_FIRST
  EXPECT_EQ(pc.row(6), "");  // PF_BLANK_FIRST: empty cells
  // The row text cannot tell a blanked field from an untouched one, so the raw cell is read:
  // character 00h, with the normal attribute already in place.
  EXPECT_EQ(pc.machine.CellAt(6, 9), (pc::Cell{0x00, 0x17}));
  // Column 71 plus ten characters ends exactly in column 80, the last cell of the screen.
  EXPECT_EQ(pc.row(24), std::string(70, ' ') + "bottom row");
  EXPECT_EQ(pc.machine.CellAt(0, 0).attribute, 0x17);
  EXPECT_EQ(pc.machine.CellAt(1, 74).attribute, 0x1F);
  EXPECT_EQ(pc.machine.CellAt(4, 9).attribute, 0x71);
}

// The same table drawn both ways gives the same screen. (The BIOS path
// stays within the row, so the long field is left out here.)
TEST(PanelDrawTest, BiosWritesGiveTheSameScreen) {
  // Colour and monochrome modes keep their text buffers at different segments, so both are
  // compared.
  for (uint8_t mode : {3, 7}) {
    TestPc direct(config(mode));
    TestPc bios(config(mode));
    FieldTable a, b;
    for (FieldTable* t : {&a, &b}) {
      t->static_field(1, 1, "Top left")
          .input_field(5, 10, "ab", 0, PA_REVERSE)
          .input_field(6, 10, "hidden", PF_HIDE_FIRST)
          .input_field(7, 10, "blank", PF_BLANK_FIRST)
          .static_field(25, 71, "bottom row", PA_BLINK);
    }
    // A known position away from the fields, so that the check at the end can tell whether drawing
    // put the cursor back.
    bios.video.set_cursor_position(20, 30, 0);
    ASSERT_EQ(direct.show(PO_DRAW | PO_CLEAR, a.data(), a.count()), 0);
    ASSERT_EQ(
        bios.show(PO_DRAW | PO_CLEAR | PO_BIOS_WRITE, b.data(), b.count()), 0);
    for (int r = 0; r < 25; ++r) {
      EXPECT_EQ(direct.row(r), bios.row(r)) << "row " << r;
      for (int c = 0; c < 80; ++c) {
        // Attributes are compared cell by cell but characters only through row(), because a
        // blanked field holds 00h on one path and 20h on the other. ASSERT stops at the first
        // difference instead of reporting up to 2000 cells.
        ASSERT_EQ(direct.machine.CellAt(r, c).attribute,
                  bios.machine.CellAt(r, c).attribute)
            << r << "," << c;
      }
    }
    EXPECT_EQ(bios.machine.CellAt(6, 9).character, 0x20);  // blank, not 00h
    // The cursor is back where it was.
    EXPECT_EQ(bios.machine.video().cursor_row(), 20);
    EXPECT_EQ(bios.machine.video().cursor_col(), 30);
  }
}

// PO_BIOS_WRITE is not among the options, so the use of the BIOS path has to follow from the
// machine configuration.
TEST(PanelDrawTest, Class3MachineDrawsThroughTheBios) {
  TestPc pc(config(8, 0x3A));
  FieldTable t;
  // The second field fills columns 77 to 80, so it reaches the edge without crossing it.
  t.static_field(3, 5, "class three", PA_BRIGHT).static_field(4, 77, "edge");
  pc.video.set_cursor_position(10, 11, 0);
  ASSERT_EQ(pc.show(PO_DRAW, t.data(), t.count()), 0);
  EXPECT_EQ(pc.row(2), "    class three");
  EXPECT_EQ(pc.row(3).substr(76), "edge");
  EXPECT_EQ(pc.machine.CellAt(2, 4).attribute, 0x08);
  // This is the total since the machine was built, so neither the set-up nor the drawing may have
  // read the status port.
  EXPECT_EQ(pc.machine.crt_status_reads(), 0);
  EXPECT_EQ(pc.machine.video().cursor_row(), 10);
  EXPECT_EQ(pc.machine.video().cursor_col(), 11);
}

TEST(PanelDrawTest, RetraceWaitOnlyUnderSnow) {
  struct Case {
    const char* name;
    pc::MachineConfig config;
    bool waits;
  };
  // Differs from the first case in adapter_rows alone, which is enough to switch the wait off.
  pc::MachineConfig chroma = config(3);
  chroma.adapter_rows = 25;
  const Case cases[] = {{"colour adapter", config(3), true},
                        {"mode 7", config(7), false},
                        {"chromabox", chroma, false},
                        {"shadow host", shadowed(3), false}};
  for (const Case& c : cases) {
    TestPc pc(c.config);
    FieldTable t;
    t.static_field(1, 1, "abcd");
    // Taken after the set-up, so that only reads made by show_panel are counted.
    long before = pc.machine.crt_status_reads();
    ASSERT_EQ(pc.show(PO_DRAW, t.data(), t.count()), 0);
    long reads = pc.machine.crt_status_reads() - before;
    // Each cell waits for the end of one retrace and then for the start of
    // the next.
    if (c.waits) {
      // Four characters with two waits each need at least 8 reads. It is a lower bound because a
      // wait may poll the port more than once.
      EXPECT_GE(reads, 2 * 4) << c.name;
    } else {
      EXPECT_EQ(reads, 0) << c.name;
    }
    EXPECT_EQ(pc.row(0), "abcd") << c.name;
    // Holds with and without the wait: drawing must not return with interrupts off.
    EXPECT_TRUE(pc.machine.interrupts_enabled()) << c.name;
  }
}

TEST(PanelDrawTest, OneShadowUpdatePerDrawnField) {
  TestPc pc(shadowed(3));
  // Stops here if the set-up did not detect the shadow buffer, since the checks below would then
  // say nothing about it.
  ASSERT_TRUE(pc.video.state().video_flags & VF_SHADOW);
  FieldTable t;
  fill(t);
  // The log keeps growing over the life of the machine, so the entries of this call start at index
  // before.
  size_t before = pc.machine.video().shadow_updates().size();
  ASSERT_EQ(pc.show(PO_DRAW | PO_CLEAR, t.data(), t.count()), 0);
  const auto& updates = pc.machine.video().shadow_updates();
  // Six fields are drawn; the hidden one and the empty one are not.
  ASSERT_EQ(updates.size() - before, 5u);
  const auto& first = updates[before];
  // The update names the shadow buffer at segment 7000h, not video memory. It belongs to the first
  // field of the table although PO_CLEAR ran first, so clearing puts no entry ahead of it.
  EXPECT_EQ(first.first_cell, (pc::FarPtr{0, 0x7000}));
  EXPECT_EQ(first.cells, 8);
  const auto& second = updates[before + 1];
  // Row 2, column 75 is cell 80 + 74 = 154, and at two bytes a cell its offset is 308. The length
  // is in cells, and one update covers the field even though it crosses into the next row.
  EXPECT_EQ(second.first_cell, (pc::FarPtr{2 * (80 + 74), 0x7000}));
  EXPECT_EQ(second.cells, 17);
  // The host copied the buffer to the screen.
  EXPECT_EQ(pc.row(0), "Top left");
  EXPECT_EQ(pc.row(4), "         ab");
}

TEST(PanelDrawTest, ClearCoversEveryRowOfA43RowAdapter) {
  pc::MachineConfig c = config(3);
  c.adapter_rows = 43;
  TestPc pc(c);
  for (int r = 0; r < 43; ++r) {
    for (int col = 0; col < 80; ++col) {
      // Only the character byte of each cell is set. The largest offset, 2 * (42 * 80 + 79) =
      // 6878, fits the 16-bit offset.
      pc.machine.Poke(
          pc::FarPtr{static_cast<uint16_t>(2 * (r * 80 + col)), 0xB800}, 'x');
    }
  }
  // A null table is allowed here because the count is 0.
  ASSERT_EQ(pc.show(PO_CLEAR, nullptr, 0), 0);
  for (int r = 0; r < 43; ++r) {
    EXPECT_EQ(pc.row(r), "") << r;
    // The last column is checked so that a clear that stops short of the right edge is noticed on
    // any row.
    EXPECT_EQ(pc.machine.CellAt(r, 79).attribute, 0x17) << r;
  }
}

TEST(PanelDrawTest, CountZeroDrawsNothingButStillClears) {
  TestPc pc(config(7));
  FieldTable t;
  t.input_field(1, 1, "never");
  pc.machine.Poke(pc::FarPtr{0, 0xB000}, 'x');
  // The script is empty: reading a key would stop the run.
  ASSERT_EQ(pc.show(PO_DRAW | PO_INPUT | PO_CLEAR_AT_END, t.data(), 0x100), 0);
  EXPECT_EQ(pc.row(0), "");
  EXPECT_EQ(pc.machine.CellAt(0, 0).attribute, 0x07);
}

TEST(PanelDrawTest, DrawWithoutInputReturnsAtOnce) {
  TestPc pc;
  FieldTable t;
  t.input_field(1, 1, "field");
  EXPECT_EQ(pc.show(PO_DRAW, t.data(), t.count()), 0);
  EXPECT_EQ(pc.row(0), "field");
}

TEST(PanelDrawTest, HiddenAndBlankFieldsShowAfterAnEdit) {
  TestPc pc;
  FieldTable t;
  t.input_field(6, 10, "hidden", PF_HIDE_FIRST)
      .input_field(7, 10, "blank", PF_BLANK_FIRST);
  // Typing H replaces one character, yet the whole word must appear, so an edit redraws the full
  // field and ignores the first-display flags. Del removes the b of the blanked field in the same
  // way.
  pc.keys.Type("H").Key(pc::key::kTab).Key(pc::key::kDel).Key(pc::key::F(3));
  ASSERT_EQ(pc.show(PO_DRAW | PO_INPUT | PO_BIOS_KEYS, t.data(), t.count()),
            0x3D);
  EXPECT_EQ(pc.row(5), "         Hidden");
  EXPECT_EQ(pc.row(6), "         lank");
}

TEST(PanelDrawTest, InputWithoutDrawShowsOnlyWhatIsRedrawn) {
  TestPc pc;
  FieldTable t;
  t.static_field(1, 1, "static")
      .input_field(3, 1, "one")
      .input_field(4, 1, "two");
  pc.keys.Type("X").Key(pc::key::F(1));
  // PO_DRAW is left out, so the unedited field on row 4 stays invisible although it can take
  // input.
  ASSERT_EQ(pc.show(PO_CLEAR | PO_INPUT | PO_BIOS_KEYS, t.data(), t.count()),
            0x3B);
  EXPECT_EQ(pc.row(0), "");
  EXPECT_EQ(pc.row(2), "Xne");
  EXPECT_EQ(pc.row(3), "");
}

TEST(PanelDrawTest, AttributeClassIsTakenAtEveryDrawing) {
  TestPc pc;
  FieldTable t;
  t.static_field(1, 1, "mark");
  ASSERT_EQ(pc.show(PO_DRAW, t.data(), t.count()), 0);
  EXPECT_EQ(pc.machine.CellAt(0, 0).attribute, 0x17);
  // The screen is not cleared in between, so the new attribute can only come from the second
  // drawing.
  t[0].attr = PA_BRIGHT;
  ASSERT_EQ(pc.show(PO_DRAW, t.data(), t.count()), 0);
  EXPECT_EQ(pc.machine.CellAt(0, 0).attribute, 0x1F);
}

TEST(PanelDrawTest, ClearAtEndSwitchesInsertOffAndRestoresCursor) {
  TestPc pc;
  FieldTable t;
  t.input_field(1, 1, "ab");
  pc.keys.Ins().Key(pc::key::F(2));
  ASSERT_EQ(pc.show(PO_DRAW | PO_INPUT | PO_BIOS_KEYS | PO_CLEAR_AT_END,
                    t.data(), t.count()),
            0x3C);
  // Bit 80h of the BIOS keyboard flags is the insert state. Ins set it during input, so finding it
  // off shows that the end of the call reset it, together with the cursor shape.
  EXPECT_EQ(pc.machine.keyboard_flags() & 0x80, 0);
  EXPECT_EQ(pc.machine.video().cursor_shape(), 0x0607);
  EXPECT_EQ(pc.row(0), "");
}

TEST(PanelDeathTest, ShowPanelChecksItsPreconditions) {
  if (!pc::kAssertions) GTEST_SKIP() << "built without assertions";
  // The machine is put together by hand so that the video state stays unread until the first check
  // has been tried.
  pc::HeadlessFrontEnd keys;
  pc::MemFileSystem files;
  pc::Machine machine({}, keys, files);
  VideoServices video(machine);
  Panel panel(video);
  FieldTable t;
  t.static_field(1, 1, "x");
  EXPECT_DEATH(panel.show_panel(PO_DRAW, 1, t.data()),
               "assertion failed: video_.state\\(\\).mode != MODE_NOT_READ");
  // With the state read, the count is the only precondition left to fail; 128 is one above the
  // limit.
  video.read_video_state();
  EXPECT_DEATH(panel.show_panel(PO_DRAW, 128, t.data()),
               "assertion failed: \\(count & 0xFF\\) <= 127");
  // Only the low byte is the count, so 256 fields count as none.
  EXPECT_EQ(panel.show_panel(PO_DRAW, 256, t.data()), 0);
}

}  // namespace
}  // namespace panel
