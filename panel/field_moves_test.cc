#include "panel/field_moves.h"

#include <gtest/gtest.h>

#include "panel/testing/panel_rig.h"

namespace panel {
namespace {

using testing::FieldTable;

// Two input fields on rows 3 and 5, one on row 7, statics between them.
class GridMovesTest : public ::testing::Test {
 protected:
  GridMovesTest() {
    t_.static_field(1, 1, "title")      // 0
        .input_field(3, 10, "aa")       // 1
        .input_field(3, 20, "bb")       // 2
        .static_field(4, 1, "label")    // 3
        .input_field(5, 10, "cc")       // 4
        .input_field(5, 20, "dd")       // 5
        .input_field(7, 10, "ee")       // 6
        .static_field(8, 1, "legend");  // 7
  }
  FieldTable t_;
};

// The four moves share one signature, so each row can carry the function to call. Down and up
// ignore the column: 1 and 2 both lead down to 4, and 4 and 5 both lead up to 1.
TEST_F(GridMovesTest, Table) {
  using Move = int (*)(const PanelField*, int, int);
  struct Case {
    const char* name;
    Move move;
    int from;
    int to;
  };
  const Case cases[] = {
      {"next skips statics", next_input_field, 2, 4},
      {"next wraps to first", next_input_field, 6, 1},
      {"previous skips statics", previous_input_field, 4, 2},
      {"previous wraps to last", previous_input_field, 1, 6},
      {"down from left field", row_down, 1, 4},
      {"down from right field", row_down, 2, 4},
      {"down to a single field", row_down, 5, 6},
      {"down from bottom row", row_down, 6, 1},
      {"up from left field", row_up, 4, 1},
      {"up from right field", row_up, 5, 1},
      {"up from single field", row_up, 6, 4},
      {"up from top row, left", row_up, 1, 6},
      {"up from top row, right", row_up, 2, 6},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.move(t_.data(), t_.count(), c.from), c.to) << c.name;
  }
  EXPECT_EQ(first_input_field(t_.data(), t_.count()), 1);
  EXPECT_EQ(last_input_field(t_.data(), t_.count()), 6);
}

TEST(FieldMovesTest, RowMovesFollowArrayOrderNotScreenOrder) {
  FieldTable t;
  t.input_field(5, 1, "a")
      .input_field(3, 1, "b")
      .input_field(9, 1, "c")
      .input_field(7, 1, "d");
  // Down takes the first later field below, even when another lies nearer.
  EXPECT_EQ(row_down(t.data(), t.count(), 0), 2);
  // No later field lies below row 9, so the move wraps to index 0.
  EXPECT_EQ(row_down(t.data(), t.count(), 2), 0);
  // From row 7 the search passes row 9 and stops at row 3; index 0 is on row 5 and does not extend
  // the run.
  EXPECT_EQ(row_up(t.data(), t.count(), 3), 1);
  // Only row 5 comes before row 3 in the array, and it is not above, so the move wraps to the last
  // field.
  EXPECT_EQ(row_up(t.data(), t.count(), 1), 3);
}

TEST(FieldMovesTest, NoInputField) {
  FieldTable t;
  t.static_field(1, 1, "a").static_field(2, 1, "b");
  EXPECT_EQ(first_input_field(t.data(), t.count()), -1);
  EXPECT_EQ(last_input_field(t.data(), t.count()), -1);
}

}  // namespace
}  // namespace panel
