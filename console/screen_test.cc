#include <gtest/gtest.h>

#include "console/console.h"
#include "console/testing/console_rig.h"

namespace console {
namespace {

struct ModeCase {
  uint8_t modelByte;
  uint8_t before;
  uint8_t after;
};

void PrintTo(const ModeCase& c, std::ostream* os) {
  *os << "mode " << int{c.before};
}

class ClearScreenTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ClearScreenTest, SetsTheModeOfTheTableClearsAndHomes) {
  const ModeCase& c = GetParam();
  testing::ConsoleRig rig(
      pc::MachineConfig{.model_byte = c.modelByte, .start_mode = c.before});
  ASSERT_EQ(rig.machine.video().mode(), c.before);
  rig.con.output().WriteLine("Orvane Personal Computer");
  rig.con.output().Write("x");
  rig.con.screen().ClearScreen();
  EXPECT_EQ(rig.machine.video().mode(), c.after);
  EXPECT_EQ(rig.Row(0), "");
  EXPECT_EQ(rig.Row(1), "");
  EXPECT_EQ(rig.con.screen().CursorRow(), 1);
  EXPECT_EQ(rig.con.screen().CursorColumn(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ClearScreenTest,
    ::testing::Values(ModeCase{0xFC, 0, 2}, ModeCase{0xFC, 1, 3},
                      ModeCase{0xFC, 2, 2}, ModeCase{0xFC, 3, 3},
                      ModeCase{0xFC, 4, 3}, ModeCase{0xFC, 5, 2},
                      ModeCase{0xFC, 6, 2}, ModeCase{0xFC, 7, 7},
                      // Mode 8 of the class-3 machine is set again.
                      ModeCase{0xE0, 8, 8}));

TEST(ScreenTest, CursorCountsFromOneAndFollowsTheOutput) {
  testing::ConsoleRig rig;
  EXPECT_EQ(rig.con.screen().CursorRow(), 1);
  EXPECT_EQ(rig.con.screen().CursorColumn(), 1);
  rig.con.output().WriteLine("Choose:");
  rig.con.output().Write("Type number and press Enter: ");
  EXPECT_EQ(rig.con.screen().CursorRow(), 2);
  EXPECT_EQ(rig.con.screen().CursorColumn(), 30);
  // A line of exactly 80 characters wraps at once.
  rig.con.output().WriteLineEnd();
  rig.con.output().Write(std::string(80, '='));
  EXPECT_EQ(rig.con.screen().CursorRow(), 4);
  EXPECT_EQ(rig.con.screen().CursorColumn(), 1);
}

TEST(ScreenTest, MoveCursorDecidesWhereTheNextCharacterGoes) {
  testing::ConsoleRig rig;
  rig.con.screen().MoveCursor(5, 10);
  EXPECT_EQ(rig.machine.video().cursor_row(), 4);
  EXPECT_EQ(rig.machine.video().cursor_col(), 9);
  rig.con.output().Write("abc");
  EXPECT_EQ(rig.Row(4), "         abc");
  EXPECT_EQ(rig.con.screen().CursorRow(), 5);
  EXPECT_EQ(rig.con.screen().CursorColumn(), 13);
}

TEST(ScreenTest, LineEndOnTheBottomRowScrolls) {
  testing::ConsoleRig rig;
  rig.con.screen().MoveCursor(24, 1);
  rig.con.output().WriteLine("row 24");
  rig.con.output().WriteLine("row 25");
  EXPECT_EQ(rig.Row(22), "row 24");
  EXPECT_EQ(rig.Row(23), "row 25");
  EXPECT_EQ(rig.Row(24), "");
  EXPECT_EQ(rig.con.screen().CursorRow(), 25);
}

}  // namespace
}  // namespace console
