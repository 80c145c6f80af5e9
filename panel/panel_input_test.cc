// Tests of input over a panel, through show_panel on the emulated PC:
// editing, movement, ending keys, refusals and the display-only wait.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "panel/panel.h"
#include "panel/testing/panel_rig.h"
#include "pc/keys.h"

namespace panel {
namespace {

namespace key = pc::key;
using testing::config;
using testing::FieldTable;
using testing::TestPc;
using Script = std::function<void(pc::HeadlessFrontEnd&)>;

constexpr uint16_t FORM_OPTIONS = PO_DRAW | PO_INPUT | PO_BIOS_KEYS;

// Returns where the cursor stands for a given focus and position.
std::pair<int, int> cursor_of(FieldTable& t, int field, int position) {
  return {t[field].row - 1, t[field].col - 1 + position};
}
std::pair<int, int> cursor(const TestPc& pc) {
  return {pc.machine.video().cursor_row(), pc.machine.video().cursor_col()};
}

// One text field and two auto-next fields of two characters, the first of
// which holds a one-digit value and a NUL. Input starts in field 1.
void edit_table(FieldTable& t) {
  t.static_field(1, 1, "Edit")
      .input_field(3, 10, "ABC")
      .input_field(5, 10, std::string_view("1\0", 2), PF_AUTO_NEXT)
      .input_field(7, 10, "xy", PF_AUTO_NEXT);
}

struct EditCase {
  const char* name;
  Script keys;
  std::vector<std::string> texts;  // the texts of fields 1..3 afterwards
  int focus;
  int position;
  int beeps;
};

TEST(PanelInputTest, EditingTable) {
  const std::string esc_text =
      "\x1b"
      "BC";
  const EditCase cases[] = {
      {"overtype", [](auto& k) { k.Type("x"); }, {"xBC", "1", "xy"}, 1, 1, 0},
      {"filling a field without auto-next stays in it",
       [](auto& k) { k.Type("xyz"); },
       {"xyz", "1", "xy"},
       1,
       3,
       0},
      {"typing at the end is refused",
       [](auto& k) { k.Type("xyzw"); },
       {"xyz", "1", "xy"},
       1,
       3,
       1},
      {"auto-next after two characters",
       [](auto& k) { k.Key(key::kTab).Type("42"); },
       {"ABC", "42", "xy"},
       3,
       0,
       0},
      {"auto-next from the last input field wraps",
       [](auto& k) { k.Key(key::kTab).Key(key::kTab).Type("ab"); },
       {"ABC", "1", "ab"},
       1,
       0,
       0},
      {"insert before a digit",
       [](auto& k) { k.Key(key::kTab).Ins().Type("2"); },
       {"ABC", "21", "xy"},
       2,
       1,
       0},
      {"insert into a full field is refused",
       [](auto& k) { k.Key(key::kTab).Ins().Type("23"); },
       {"ABC", "21", "xy"},
       2,
       1,
       1},
      {"insert into a full field at 0 is refused",
       [](auto& k) { k.Ins().Type("z"); },
       {"ABC", "1", "xy"},
       1,
       0,
       1},
      {"backspace at 2",
       [](auto& k) {
         k.Key(key::kRight).Key(key::kRight).Key(key::kBackspace);
       },
       {"AC ", "1", "xy"},
       1,
       1,
       0},
      {"backspace at 0 is refused",
       [](auto& k) { k.Key(key::kBackspace); },
       {"ABC", "1", "xy"},
       1,
       0,
       1},
      {"backspace in insert mode",
       [](auto& k) { k.Ins().Key(key::kEnd).Key(key::kBackspace); },
       {"AB ", "1", "xy"},
       1,
       2,
       0},
      {"del at 0",
       [](auto& k) { k.Key(key::kDel); },
       {"BC ", "1", "xy"},
       1,
       0,
       0},
      {"del at the end does nothing",
       [](auto& k) { k.Key(key::kEnd).Key(key::kDel); },
       {"ABC", "1", "xy"},
       1,
       3,
       0},
      {"ctrl-end clears to the end",
       [](auto& k) { k.Key(key::kRight).Key(key::kCtrlEnd); },
       {"A  ", "1", "xy"},
       1,
       1,
       0},
      {"end after the last non-blank",
       [](auto& k) {
         k.Key(key::kRight).Key(key::kCtrlEnd).Key(key::kHome).Key(key::kEnd);
       },
       {"A  ", "1", "xy"},
       1,
       1,
       0},
      {"end in a blank field",
       [](auto& k) { k.Key(key::kCtrlEnd).Key(key::kEnd); },
       {"   ", "1", "xy"},
       1,
       0,
       0},
      {"end in a field holding a NUL",
       [](auto& k) { k.Key(key::kTab).Key(key::kDel).Key(key::kEnd); },
       {"ABC", "", "xy"},
       2,
       0,
       0},
      {"home",
       [](auto& k) { k.Key(key::kRight).Key(key::kRight).Key(key::kHome); },
       {"ABC", "1", "xy"},
       1,
       0,
       0},
      {"right reaches the position after the last character",
       [](auto& k) { k.Key(key::kRight).Key(key::kRight).Key(key::kRight); },
       {"ABC", "1", "xy"},
       1,
       3,
       0},
      {"right at the end moves on",
       [](auto& k) { k.Key(key::kEnd).Key(key::kRight); },
       {"ABC", "1", "xy"},
       2,
       0,
       0},
      {"left inside the field",
       [](auto& k) { k.Key(key::kEnd).Key(key::kLeft); },
       {"ABC", "1", "xy"},
       1,
       2,
       0},
      {"left at 0 goes to the previous field",
       [](auto& k) { k.Key(key::kTab).Key(key::kLeft); },
       {"ABC", "1", "xy"},
       1,
       0,
       0},
      {"back-tab inside a field goes to 0",
       [](auto& k) { k.Key(key::kEnd).Key(key::kBackTab); },
       {"ABC", "1", "xy"},
       1,
       0,
       0},
      {"second back-tab goes to the previous field",
       [](auto& k) { k.Key(key::kEnd).Key(key::kBackTab).Key(key::kBackTab); },
       {"ABC", "1", "xy"},
       3,
       0,
       0},
      {"caps lock makes both a and A upper case",
       [](auto& k) { k.Caps(true).Type("aA").Caps(false).Type("a"); },
       {"AAa", "1", "xy"},
       1,
       3,
       0},
      {"esc is an ordinary character",
       [](auto& k) { k.Key(key::kEsc); },
       {esc_text, "1", "xy"},
       1,
       1,
       0},
      {"control characters are stored",
       [](auto& k) { k.Type("\x01"); },
       {"\x01"
        "BC",
        "1", "xy"},
       1,
       1,
       0},
      {"ins alone changes nothing",
       [](auto& k) { k.Ins(); },
       {"ABC", "1", "xy"},
       1,
       0,
       0},
  };
  for (const EditCase& c : cases) {
    TestPc pc;
    FieldTable t;
    edit_table(t);
    c.keys(pc.keys);
    pc.keys.Key(key::F(2));
    ASSERT_EQ(pc.show(FORM_OPTIONS, t.data(), t.count()), 0x3C) << c.name;
    std::vector<std::string> texts;
    for (int i = 1; i <= 3; ++i) {
      std::string text = t.text(i);
      texts.push_back(text.substr(0, text.find('\0')));
    }
    EXPECT_EQ(texts, c.texts) << c.name;
    EXPECT_EQ(cursor(pc), cursor_of(t, c.focus, c.position)) << c.name;
    EXPECT_EQ(pc.machine.beeps(), c.beeps) << c.name;
  }
}

TEST(PanelInputTest, EditsAreShownAsTheyHappen) {
  TestPc pc;
  FieldTable t;
  edit_table(t);
  pc.keys.Type("Q").Key(key::kTab).Key(key::kDel).Key(key::F(10));
  ASSERT_EQ(pc.show(FORM_OPTIONS | PO_CLEAR, t.data(), t.count()), 0x44);
  EXPECT_EQ(pc.row(2), "         QBC");
  EXPECT_EQ(pc.row(4), "");  // the NUL of the one-digit value is now first
}

// Two input fields on rows 3 and 5, one on row 7.
void grid_table(FieldTable& t) {
  t.static_field(1, 1, "title")
      .input_field(3, 10, "aa")
      .input_field(3, 20, "bb")
      .static_field(4, 1, "label")
      .input_field(5, 10, "cc")
      .input_field(5, 20, "dd")
      .input_field(7, 10, "ee");
}

TEST(PanelInputTest, MovementTable) {
  struct Case {
    const char* name;
    std::vector<uint16_t> keys;
    int focus;
  };
  const Case cases[] = {
      {"tab", {key::kTab}, 2},
      {"tab skips statics", {key::kTab, key::kTab}, 4},
      {"tab from the last wraps", {key::kBackTab, key::kTab}, 1},
      {"back-tab from the first wraps", {key::kBackTab}, 6},
      {"down from inside the left field", {key::kRight, key::kDown}, 4},
      {"down from the right field", {key::kTab, key::kDown}, 4},
      {"down from the bottom row", {key::kBackTab, key::kDown}, 1},
      {"enter is down", {key::kTab, key::kEnter, key::kEnter}, 6},
      {"up from the right field", {key::kDown, key::kTab, key::kUp}, 1},
      {"up from the top row", {key::kUp}, 6},
      {"up from the bottom row", {key::kUp, key::kUp}, 4},
      {"ctrl-home", {key::kDown, key::kTab, key::kCtrlHome}, 1},
      {"left at 0 of the first wraps", {key::kLeft}, 6},
      {"right past the end moves on",
       {key::kRight, key::kRight, key::kRight},
       2},
  };
  for (const Case& c : cases) {
    TestPc pc;
    FieldTable t;
    grid_table(t);
    pc.keys.Keys(c.keys).Key(key::F(1));
    ASSERT_EQ(pc.show(FORM_OPTIONS, t.data(), t.count()), 0x3B) << c.name;
    // Every move enters the field at position 0.
    EXPECT_EQ(cursor(pc), cursor_of(t, c.focus, 0)) << c.name;
    EXPECT_EQ(pc.machine.beeps(), 0) << c.name;
  }
}

TEST(PanelInputTest, InputStartsInTheFirstStartField) {
  TestPc pc;
  FieldTable t;
  t.static_field(1, 1, "s", PA_NORMAL, PF_START)
      .input_field(2, 1, "a")
      .input_field(3, 1, "b", PF_START)
      .input_field(4, 1, "c", PF_START);
  pc.keys.Type("X").Key(key::F(2));
  ASSERT_EQ(pc.show(FORM_OPTIONS, t.data(), t.count()), 0x3C);
  EXPECT_EQ(t.text(1), "a");
  EXPECT_EQ(t.text(2), "X");
  EXPECT_EQ(t.text(3), "c");
}

TEST(PanelInputTest, NoCursorFieldKeepsTheCursorStillOnMoves) {
  TestPc pc;
  FieldTable t;
  t.input_field(2, 1, "abc").input_field(4, 5, "def", PF_NO_CURSOR);
  pc.video.set_cursor_position(20, 20, 0);
  pc.keys.Key(key::kTab).Key(key::kRight).Key(key::kRight).Key(key::kLeft);
  pc.keys.Key(key::kBackTab).Key(key::F(5));
  ASSERT_EQ(pc.show(FORM_OPTIONS, t.data(), t.count()), 0x3F);
  EXPECT_EQ(cursor(pc), cursor_of(t, 0, 0));  // where Tab placed it at first
  // Home and typing place it in any field.
  TestPc typed;
  FieldTable u;
  u.input_field(2, 1, "abc").input_field(4, 5, "def", PF_NO_CURSOR);
  typed.keys.Key(key::kTab).Key(key::kRight).Key(key::kRight);
  typed.keys.Type("Z").Key(key::F(5));
  ASSERT_EQ(typed.show(FORM_OPTIONS, u.data(), u.count()), 0x3F);
  EXPECT_EQ(u.text(1), "deZ");
  EXPECT_EQ(cursor(typed), cursor_of(u, 1, 3));
}

TEST(PanelInputTest, CursorPastTheLastColumnShowsOnTheNextRow) {
  TestPc pc;
  FieldTable t;
  t.input_field(3, 79, "abcd");
  pc.keys.Key(key::kEnd).Key(key::F(1));
  ASSERT_EQ(pc.show(FORM_OPTIONS, t.data(), t.count()), 0x3B);
  EXPECT_EQ(cursor(pc), (std::pair<int, int>{3, 2}));
  TestPc bottom;
  FieldTable u;
  u.input_field(25, 80, "ab");
  bottom.keys.Key(key::kRight).Key(key::F(1));
  ASSERT_EQ(bottom.show(FORM_OPTIONS, u.data(), u.count()), 0x3B);
  EXPECT_EQ(cursor(bottom), (std::pair<int, int>{0, 0}));
}

TEST(PanelInputTest, InsertCursorFollowsTheBiosFlag) {
  struct Case {
    pc::MachineConfig config;
    uint16_t normal;
    uint16_t insert;
  };
  for (const Case& c :
       {Case{config(3), 0x0607, 0x0307}, Case{config(7), 0x0B0C, 0x060C},
        Case{config(8, 0x3A), 0x1A1B, 0x0D1B}}) {
    TestPc pc(c.config);
    FieldTable t;
    t.input_field(1, 1, "ab");
    pc.keys.Ins().Key(key::F(1));
    ASSERT_EQ(pc.show(FORM_OPTIONS, t.data(), t.count()), 0x3B);
    EXPECT_EQ(pc.machine.video().cursor_shape(), c.insert);
    // An insert state that is already on at the start is taken over without
    // a change to the cursor shape.
    pc.video.set_cursor_shape(0x0101);
    pc.keys.Key(key::F(1));
    ASSERT_EQ(pc.show(FORM_OPTIONS, t.data(), t.count()), 0x3B);
    EXPECT_EQ(pc.machine.video().cursor_shape(), 0x0101);
    pc.keys.Ins().Key(key::F(1));
    ASSERT_EQ(pc.show(FORM_OPTIONS, t.data(), t.count()), 0x3B);
    EXPECT_EQ(pc.machine.video().cursor_shape(), c.normal);
  }
}

TEST(PanelInputTest, EndingKeys) {
  struct Case {
    uint16_t key;
    uint16_t options;
    uint16_t result;
  };
  std::vector<Case> cases = {
      {key::kCtrlEnter, 0, 0x0A},
      {key::kEnter, PO_ENTER_ENDS, 0x0D},
      {key::kEsc, PO_ESC_ENDS, 0x1B},
      {key::kPgUp, 0, 0x49},
      {key::kPgDn, 0, 0x51},
      {key::kNull, 0, 0x46},
      {key::Alt('x'), PO_PASS_KEYS, 0x2D},
      {key::kCtrlPgUp, PO_PASS_KEYS, 0x84},
      {0x7800, PO_PASS_KEYS, 0x78},
      {0x0100, PO_PASS_KEYS, 0x01},
  };
  for (int n = 1; n <= 10; ++n) {
    cases.push_back({key::F(n), 0, static_cast<uint16_t>(0x3A + n)});
    cases.push_back({key::ShiftF(n), 0, static_cast<uint16_t>(0x53 + n)});
    cases.push_back({key::CtrlF(n), 0, static_cast<uint16_t>(0x5D + n)});
    cases.push_back({key::AltF(n), 0, static_cast<uint16_t>(0x67 + n)});
  }
  for (const Case& c : cases) {
    for (uint16_t reading : {PO_BIOS_KEYS, uint16_t{0}}) {
      TestPc pc;
      FieldTable t;
      t.input_field(1, 1, "ab");
      pc.keys.Key(c.key);
      EXPECT_EQ(pc.show(PO_DRAW | PO_INPUT | reading | c.options, t.data(),
                        t.count()),
                c.result)
          << key::Name(c.key) << (reading ? " (BIOS)" : " (DOS)");
      EXPECT_EQ(t.text(0), "ab");
    }
  }
}

TEST(PanelInputTest, RefusedKeysBeepUnlessQuiet) {
  const uint16_t refused[] = {
      key::Alt('x'),  key::kCtrlPgUp,  0x7800,        0x0100, key::kCtrlAt,
      0x4500,         0x4A00,          0x4C00,        0x4E00, 0x7200,
      key::kCtrlLeft, key::kCtrlRight, key::kCtrlPgDn};
  for (uint16_t k : refused) {
    for (bool quiet : {false, true}) {
      TestPc pc;
      FieldTable t;
      t.input_field(2, 5, "ab");
      pc.keys.Key(key::kRight).Key(k).Key(key::F(9));
      uint16_t options = FORM_OPTIONS | (quiet ? PO_QUIET : 0);
      ASSERT_EQ(pc.show(options, t.data(), t.count()), 0x43) << key::Name(k);
      EXPECT_EQ(pc.machine.beeps(), quiet ? 0 : 1) << key::Name(k);
      EXPECT_EQ(t.text(0), "ab");
      EXPECT_EQ(cursor(pc), cursor_of(t, 0, 1)) << key::Name(k);
    }
  }
}

TEST(PanelInputTest, QuietAlsoSilencesFullFieldsAndBackspace) {
  TestPc pc;
  FieldTable t;
  t.input_field(1, 1, "ab");
  pc.keys.Key(key::kBackspace)
      .Key(key::kEnd)
      .Type("x")
      .Ins()
      .Key(key::kHome)
      .Type("y");
  pc.keys.Key(key::F(1));
  ASSERT_EQ(pc.show(FORM_OPTIONS | PO_QUIET, t.data(), t.count()), 0x3B);
  EXPECT_EQ(pc.machine.beeps(), 0);
  EXPECT_EQ(t.text(0), "ab");
}

TEST(PanelInputTest, DosReadingEditsTheSameWay) {
  TestPc pc;
  FieldTable t;
  edit_table(t);
  pc.keys.Type("q").Key(key::kEnter).Type("7").Key(key::kDel).Key(key::F(2));
  ASSERT_EQ(pc.show(PO_DRAW | PO_INPUT, t.data(), t.count()), 0x3C);
  EXPECT_EQ(t.text(1), "qBC");
  EXPECT_EQ(t.text(2), "7 ");
}

TEST(PanelInputTest, DisplayOnlyWait) {
  struct Case {
    const char* name;
    uint16_t options;
    std::vector<uint16_t> keys;
    uint16_t result;
    size_t keys_left;
  };
  const Case cases[] = {
      {"DOS: letters and Esc are ignored, Enter gives 0",
       0,
       {key::ForChar('a'), key::kEsc, key::ForChar('Z'), key::kEnter,
        key::F(3)},
       0,
       1},
      {"DOS: an extended key gives its scan code",
       0,
       {key::ForChar('a'), key::F(1)},
       0x3B,
       0},
      {"DOS: Esc with PO_ESC_ENDS gives 0",
       PO_ESC_ENDS,
       {key::kEsc, key::F(1)},
       0,
       1},
      {"BIOS: any key gives its scan code",
       PO_BIOS_KEYS,
       {key::ForChar('a')},
       0x1E,
       0},
      {"BIOS: Esc gives its scan code", PO_BIOS_KEYS, {key::kEsc}, 0x01, 0},
      {"BIOS: the null key is ignored",
       PO_BIOS_KEYS,
       {key::kNull, key::kEnter},
       0x1C,
       0},
  };
  for (const Case& c : cases) {
    TestPc pc;
    FieldTable t;
    t.static_field(1, 1, "display only");
    pc.video.set_cursor_position(9, 9, 0);
    pc.keys.Keys(c.keys);
    EXPECT_EQ(pc.show(PO_DRAW | PO_INPUT | c.options, t.data(), t.count()),
              c.result)
        << c.name;
    EXPECT_EQ(pc.keys.steps_left() + pc.machine.keys_waiting(), c.keys_left)
        << c.name;
    EXPECT_EQ(cursor(pc), (std::pair<int, int>{9, 9})) << c.name;
    EXPECT_EQ(pc.machine.beeps(), 0) << c.name;
  }
}

}  // namespace
}  // namespace panel
