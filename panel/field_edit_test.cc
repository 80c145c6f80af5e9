/*
 * Runs the editing functions through one table and the end position through a second. Each row
 * copies its text, applies one operation to the copy and compares the whole buffer, so a stray
 * change inside the field shows up as well as a wrong position. Texts holding 00h are built with
 * an explicit length, since a plain literal would end at the first NUL.
 */
#include "panel/field_edit.h"

#include <gtest/gtest.h>

#include <string>

namespace panel {
namespace {

enum class Op { PUT, PUT_INSERT, RUB_OUT, DELETE, CLEAR_TO_END };

struct EditCase {
  const char* name;
  std::string text;
  uint8_t position;
  Op op;
  char c;
  // False only for the refusals of put_char and rub_out; text and position must then equal those
  // before.
  bool accepted;
  std::string text_after;
  uint8_t position_after;
};

TEST(FieldEditTest, Table) {
  const EditCase cases[] = {
      {"overtype", "ABC", 1, Op::PUT, 'x', true, "AxC", 2},
      {"overtype last", "ABC", 2, Op::PUT, 'x', true, "ABx", 3},
      {"insert into digit and blank", "1 ", 0, Op::PUT_INSERT, '2', true, "21",
       1},
      {"insert when last is NUL", std::string("1\0", 2), 0, Op::PUT_INSERT, '2',
       true, "21", 1},
      {"insert into full field", "21", 1, Op::PUT_INSERT, '3', false, "21", 1},
      {"insert drops nothing but a blank", "AB ", 1, Op::PUT_INSERT, 'x', true,
       "AxB", 2},
      {"rub out at 2", "ABC", 2, Op::RUB_OUT, 0, true, "AC ", 1},
      {"rub out at end", "ABC", 3, Op::RUB_OUT, 0, true, "AB ", 2},
      {"rub out at 0", "ABC", 0, Op::RUB_OUT, 0, false, "ABC", 0},
      {"delete at 0", "ABC", 0, Op::DELETE, 0, true, "BC ", 0},
      {"delete last", "ABC", 2, Op::DELETE, 0, true, "AB ", 2},
      {"delete at len", "ABC", 3, Op::DELETE, 0, true, "ABC", 3},
      {"delete moves a NUL left", std::string("1\0", 2), 0, Op::DELETE, 0, true,
       std::string("\0 ", 2), 0},
      {"clear to end", "ABC", 1, Op::CLEAR_TO_END, 0, true, "A  ", 1},
      {"clear from 0", "ABC", 0, Op::CLEAR_TO_END, 0, true, "   ", 0},
  };
  for (const EditCase& c : cases) {
    std::string text = c.text;
    // The edits work on the string's own storage; its terminator is not counted in len.
    uint8_t* buffer = reinterpret_cast<uint8_t*>(text.data());
    uint8_t len = static_cast<uint8_t>(text.size());
    uint8_t position = c.position;
    // Stays true for delete_char and clear_to_end, which return nothing, so their rows expect
    // true.
    bool accepted = true;
    switch (c.op) {
      case Op::PUT:
        accepted =
            put_char(buffer, len, position, static_cast<uint8_t>(c.c), false);
        break;
      case Op::PUT_INSERT:
        accepted =
            put_char(buffer, len, position, static_cast<uint8_t>(c.c), true);
        break;
      case Op::RUB_OUT:
        accepted = rub_out(buffer, len, position);
        break;
      case Op::DELETE:
        delete_char(buffer, len, position);
        break;
      case Op::CLEAR_TO_END:
        clear_to_end(buffer, len, position);
        break;
    }
    EXPECT_EQ(accepted, c.accepted) << c.name;
    EXPECT_EQ(text, c.text_after) << c.name;
    EXPECT_EQ(position, c.position_after) << c.name;
  }
}

// A field of blanks or NULs alone ends at 0, while in " B " the leading blank counts and the end
// is 2.
TEST(FieldEditTest, EndPosition) {
  struct Case {
    std::string text;
    uint8_t end;
  };
  for (const Case& c :
       {Case{"A  ", 1}, Case{"   ", 0}, Case{std::string("\0\0\0", 3), 0},
        Case{"ABC", 3}, Case{" B ", 2}, Case{std::string("A\0", 2), 1}}) {
    EXPECT_EQ(end_position(reinterpret_cast<const uint8_t*>(c.text.data()),
                           static_cast<uint8_t>(c.text.size())),
              c.end)
        << c.text;
  }
}

}  // namespace
}  // namespace panel
