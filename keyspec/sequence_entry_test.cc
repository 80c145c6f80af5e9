#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keyspec/testing/keyspec_rig.h"
#include "pc/keys.h"

namespace keyspec {
namespace {

namespace k = pc::key;
using Bytes = std::vector<uint8_t>;
using Keys = std::vector<uint16_t>;

Keys Typed(const std::string& text) {
  Keys keys;
  for (char c : text) keys.push_back(k::ForChar(static_cast<uint8_t>(c)));
  return keys;
}

Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const Keys kPlus = {k::kPadPlus};
const Keys kMinus = {k::kPadMinus};
const Keys kAltW = {k::Alt('w')};
const std::string kNoNewDefinition =
    "No new definition. Standard definition restored.";

// A case of EnterSequence for F1 on a cleared screen. The echo after the
// colon is on row 5, and a message on row 6.
struct SequenceCase {
  const char* name;
  bool block;
  Bytes before;  // The table.
  Keys keys;
  Bytes after;
  std::string echo;     // Row 5.
  std::string message;  // Row 6.
  int beeps;
};

void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

class EnterSequenceTest : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(EnterSequenceTest, StoresTheCodesAndEchoesTheirNames) {
  const SequenceCase& c = GetParam();
  testing::KeyspecRig r;
  if (c.block) r.editor.standardCodes().SetBlockModeKeys();
  r.SetTable(c.before);
  r.keys().Keys(c.keys);
  pc::RunResult run = r.Run([&] { r.editor.menu().EnterSequence(0x3B); });
  ASSERT_TRUE(run.completed) << run.reason;
  EXPECT_TRUE(r.keys().script_done());
  EXPECT_EQ(r.editor.table().Contents(), c.after);
  EXPECT_EQ(r.Row(0), "");
  EXPECT_EQ(r.Row(1),
            "Type definition sequence then press '+' on the right of the "
            "keyboard.");
  EXPECT_EQ(r.Row(2),
            "Use '-' on the right of the keyboard to correct errors.");
  EXPECT_EQ(r.Row(3), "");
  EXPECT_EQ(r.Row(4), c.echo);
  EXPECT_EQ(r.Row(5), c.message);
  EXPECT_EQ(r.Row(6), "");
  EXPECT_EQ(r.console.machine.beeps(), c.beeps);
  EXPECT_TRUE(r.changesMade);  // Set at the start, whatever follows.
}

const Bytes kEmpty = {0xFF};

INSTANTIATE_TEST_SUITE_P(
    Sequences, EnterSequenceTest,
    ::testing::Values(
        SequenceCase{"AB",
                     false,
                     kEmpty,
                     Typed("AB") + kPlus,
                     {0x3B, 0x41, 0x42, 0xFE, 0xFF},
                     ":AB",
                     "",
                     0},
        SequenceCase{"PlusAtOnce", false, kEmpty, kPlus, kEmpty, ":",
                     kNoNewDefinition, 0},
        SequenceCase{"MinusFirstBeeps",
                     false,
                     kEmpty,
                     kMinus + Typed("A") + kPlus,
                     {0x3B, 0x41, 0xFE, 0xFF},
                     ":A",
                     "",
                     1},
        SequenceCase{"MinusErasesAWholeName",
                     true,
                     kEmpty,
                     Typed("A") + Keys{k::kEnter} + kMinus + Typed("x") + kPlus,
                     {0x3B, 0x41, 0x78, 0xFE, 0xFF},
                     ":Ax",
                     "",
                     0},
        SequenceCase{"MinusErasesOneCharacter",
                     false,
                     kEmpty,
                     Typed("AB") + kMinus + kPlus,
                     {0x3B, 0x41, 0xFE, 0xFF},
                     ":A",
                     "",
                     0},
        // A ">" typed as a character is erased alone, not back to a "<".
        SequenceCase{"MinusErasesAGreaterThanSign",
                     false,
                     kEmpty,
                     Typed("<A>") + kMinus + kPlus,
                     {0x3B, '<', 'A', 0xFE, 0xFF},
                     ":<A",
                     "",
                     0},
        SequenceCase{"MinusUntilEmptyThenBeeps", false, kEmpty,
                     Typed("A") + kMinus + kMinus + kPlus, kEmpty, ":",
                     kNoNewDefinition, 1},
        SequenceCase{
            "NoOpKeysBeep",
            false,
            kEmpty,
            Typed("A") + Keys{k::F(9), k::kNull, k::kCtrlBackspace} + kPlus,
            {0x3B, 0x41, 0xFE, 0xFF},
            ":A",
            "",
            3},
        // Codes FDh..FFh typed with Alt and the keypad cannot be stored.
        SequenceCase{"AltKeypadMarkersBeep",
                     false,
                     kEmpty,
                     Keys{0x00FD, 0x00FE, 0x00FF, 0x00FC} + kPlus,
                     {0x3B, 0xFC, 0xFE, 0xFF},
                     ":<HOME CURSOR>",
                     "",
                     3},
        SequenceCase{
            "SpecialKeysGiveTheirCodes",
            false,
            kEmpty,
            Keys{k::kPadStar, k::kHome, k::kCtrlAt, k::ForChar(1)} + kPlus,
            {0x3B, '*', 0xE8, 0x00, 0x01, 0xFE, 0xFF},
            ":*<CLEAR><NUL><Ctrl-A>",
            "",
            0},
        SequenceCase{"WaitEnter",
                     false,
                     kEmpty,
                     kAltW + Keys{k::kEnter} + kPlus,
                     {0x3B, 0xDF, 0x0D, 0xFE, 0xFF},
                     ":<WAIT><NEW LINE>",
                     "",
                     0},
        SequenceCase{"WaitEnterBlock",
                     true,
                     kEmpty,
                     kAltW + Keys{k::kEnter} + kPlus,
                     {0x3B, 0xDF, 0x0D, 0xFE, 0xFF},
                     ":<WAIT><NEW LINE>",
                     "",
                     0},
        SequenceCase{"WaitGivesCharacterModeKeysInBlockMode",
                     true,
                     kEmpty,
                     kAltW + Keys{k::kBackspace} + kAltW + Keys{k::kCtrlEnter} +
                         kAltW + Keys{k::kDel} + kPlus,
                     {0x3B, 0xDF, 0x08, 0xDF, 0x0A, 0xDF, 0x7F, 0xFE, 0xFF},
                     ":<WAIT><BACKSPACE><WAIT><LINE FEED><WAIT><DEL>",
                     "",
                     0},
        SequenceCase{"FunctionReplacesWait",
                     false,
                     kEmpty,
                     kAltW + Keys{k::F(1)} + kPlus,
                     {0x3B, 0xEA, 0xFE, 0xFF},
                     ":<PF1>",
                     "",
                     0},
        SequenceCase{"CharacterAfterWait",
                     false,
                     kEmpty,
                     kAltW + Typed("x") + kPlus,
                     {0x3B, 0xDF, 0x78, 0xFE, 0xFF},
                     ":<WAIT>x",
                     "",
                     0},
        SequenceCase{"WaitAloneIsDropped", false, kEmpty, kAltW + kPlus, kEmpty,
                     ":", kNoNewDefinition, 0},
        SequenceCase{"WaitAtTheEndIsDropped",
                     false,
                     kEmpty,
                     Typed("A") + kAltW + kPlus,
                     {0x3B, 0x41, 0xFE, 0xFF},
                     ":A",
                     "",
                     0},
        SequenceCase{"NoOpAfterWaitBeepsAndKeepsIt",
                     false,
                     kEmpty,
                     kAltW + Keys{k::F(9)} + Typed("x") + kPlus,
                     {0x3B, 0xDF, 0x78, 0xFE, 0xFF},
                     ":<WAIT>x",
                     "",
                     1},
        SequenceCase{"AppendsAfterOtherDefinitions",
                     false,
                     {0x3C, 0x42, 0xFE, 0xFF},
                     Typed("A") + kPlus,
                     {0x3C, 0x42, 0xFE, 0x3B, 0x41, 0xFE, 0xFF},
                     ":A",
                     "",
                     0},
        // A last definition without FEh is closed before the new key byte.
        SequenceCase{"ClosesAnOpenLastDefinition",
                     false,
                     {0x3C, 0x42, 0xFF},
                     Typed("A") + kPlus,
                     {0x3C, 0x42, 0xFE, 0x3B, 0x41, 0xFE, 0xFF},
                     ":A",
                     "",
                     0},
        SequenceCase{"NoDefinitionLeavesAnOpenLastDefinitionAsItWas",
                     false,
                     {0x3C, 0x42, 0xFF},
                     kPlus,
                     {0x3C, 0x42, 0xFF},
                     ":",
                     kNoNewDefinition,
                     0}));

TEST(EnterSequenceTest, ErasesANameThatWrapsOntoTheNextRow) {
  // Seven "<ERASE INPUT>" names (13 characters each) follow the colon. The
  // seventh starts in column 80 of row 5 and goes on in row 6.
  testing::KeyspecRig r;
  r.SetTable({0xFF});
  r.keys().Keys(Keys(7, k::kCtrlHome) + kMinus + Typed("x") + kPlus);
  ASSERT_TRUE(r.Run([&] { r.editor.menu().EnterSequence(0x3B); }).completed);
  std::string six;
  for (int i = 0; i < 6; ++i) six += "<ERASE INPUT>";
  EXPECT_EQ(r.Row(4), ":" + six + "x");
  EXPECT_EQ(r.Row(5), "");
  Bytes expected = {0x3B};
  expected.insert(expected.end(), 6, 0xE7);
  expected.insert(expected.end(), {0x78, 0xFE, 0xFF});
  EXPECT_EQ(r.editor.table().Contents(), expected);
}

// Returns a table whose FFh stands at position end. It holds definitions
// "6Ah FEh" (the tests do not use Alt-F3), and one "6Ah 41h FEh" first when
// end is even.
Bytes TableEndingAt(int end) {
  Bytes bytes;
  if (end % 2 == 0) bytes = {0x6A, 0x41, 0xFE};
  while (static_cast<int>(bytes.size()) < end - 1) {
    bytes.insert(bytes.end(), {0x6A, 0xFE});
  }
  bytes.push_back(0xFF);
  return bytes;
}

TEST(EnterSequenceFullTest, RefusedWhenTheEndStandsAt505) {
  testing::KeyspecRig r;
  Bytes table = TableEndingAt(505);
  ASSERT_EQ(table.size(), 505u);
  r.SetTable(table);
  ASSERT_TRUE(r.Run([&] { r.editor.menu().EnterSequence(0x3B); }).completed);
  EXPECT_EQ(r.editor.table().Contents(), table);
  EXPECT_FALSE(r.changesMade);
  EXPECT_EQ(r.Row(0), "");
  EXPECT_EQ(r.Row(1), "");
  EXPECT_EQ(r.Row(2), "");
  EXPECT_EQ(r.Row(3), "Definition table full.");
  EXPECT_EQ(r.Row(4), "");
  EXPECT_EQ(r.Row(5), "Add cancelled.");
  EXPECT_EQ(r.console.keys.teletype(),
            "\r\n\r\n\r\nDefinition table full.\x07\r\n\r\nAdd cancelled.\r\n");
  EXPECT_EQ(r.console.machine.beeps(), 1);
}

TEST(EnterSequenceFullTest, RefusedWhenClosingAnOpenDefinitionReaches505) {
  testing::KeyspecRig r;
  Bytes table = TableEndingAt(504);
  table[502] = 0x41;  // The last definition loses its FEh.
  r.SetTable(table);
  ASSERT_TRUE(r.editor.table().LastDefinitionOpen());
  ASSERT_TRUE(r.Run([&] { r.editor.menu().EnterSequence(0x3B); }).completed);
  EXPECT_EQ(r.editor.table().Contents(), table);
  EXPECT_FALSE(r.changesMade);
  EXPECT_EQ(r.Row(5), "Add cancelled.");
}

TEST(EnterSequenceFullTest, ClosedWhenTheNextFreePositionReaches509) {
  // The key byte goes to 504, and four codes fill 505..508. The definition
  // is then closed with FEh at 509 and FFh at 510, and E and + are left
  // unread.
  testing::KeyspecRig r;
  Bytes table = TableEndingAt(504);
  r.SetTable(table);
  r.keys().Keys(Typed("ABCDE") + kPlus);
  ASSERT_TRUE(r.Run([&] { r.editor.menu().EnterSequence(0x3B); }).completed);
  EXPECT_EQ(r.keys().steps_left(), 2u);
  table.pop_back();
  table.insert(table.end(), {0x3B, 'A', 'B', 'C', 'D', 0xFE, 0xFF});
  EXPECT_EQ(r.editor.table().Contents(), table);
  EXPECT_EQ(r.editor.table().EndPosition(), 510);
  EXPECT_EQ(r.Row(4), ":ABCD");
  EXPECT_EQ(r.Row(5), "");
  EXPECT_EQ(r.Row(6), "Definition table full.");
  EXPECT_EQ(r.Row(7), "");
  EXPECT_EQ(r.console.machine.beeps(), 1);
  EXPECT_TRUE(r.changesMade);
}

TEST(EnterSequenceFullTest, RemovingACodeMakesRoomAgain) {
  testing::KeyspecRig r;
  Bytes table = TableEndingAt(504);
  r.SetTable(table);
  r.keys().Keys(Typed("ABC") + kMinus + Typed("xy"));
  ASSERT_TRUE(r.Run([&] { r.editor.menu().EnterSequence(0x3B); }).completed);
  table.pop_back();
  table.insert(table.end(), {0x3B, 'A', 'B', 'x', 'y', 0xFE, 0xFF});
  EXPECT_EQ(r.editor.table().Contents(), table);
}

TEST(EnterSequenceTest, TableStaysEndedWhileTheRunStopsMidSequence) {
  testing::KeyspecRig r;
  r.SetTable({0x3C, 0x42, 0xFE, 0xFF});
  r.keys().Keys(Typed("AB"));
  EXPECT_FALSE(r.Run([&] { r.editor.menu().EnterSequence(0x3B); }).completed);
  EXPECT_EQ(r.editor.table().Contents(),
            (Bytes{0x3C, 0x42, 0xFE, 0x3B, 0x41, 0x42, 0xFF}));
}

TEST(EraseBackTest, StepsBackOverTheRowStartAndStopsInTheCorner) {
  testing::KeyspecRig r;
  r.con().output().Write("ab");
  r.con().screen().MoveCursor(2, 1);
  char ch = 0;
  bool ok = false;
  // From row 2, column 1 to row 1, column 80.
  r.editor.menu().EraseBack(ch, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(ch, ' ');
  EXPECT_EQ(r.con().screen().CursorRow(), 1);
  EXPECT_EQ(r.con().screen().CursorColumn(), 80);
  r.con().screen().MoveCursor(1, 3);
  r.editor.menu().EraseBack(ch, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(ch, 'b');
  EXPECT_EQ(r.Row(0), "a");
  EXPECT_EQ(r.con().screen().CursorColumn(), 2);
  // The cell keeps its attribute.
  EXPECT_EQ(r.console.machine.CellAt(0, 1).attribute, 0x07);
  r.editor.menu().EraseBack(ch, ok);
  EXPECT_EQ(ch, 'a');
  EXPECT_EQ(r.Row(0), "");
  ch = 'z';
  r.editor.menu().EraseBack(ch, ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(r.con().screen().CursorRow(), 1);
  EXPECT_EQ(r.con().screen().CursorColumn(), 1);
}

}  // namespace
}  // namespace keyspec
