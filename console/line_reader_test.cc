#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/testing/console_rig.h"
#include "pc/keys.h"
#include "pc/memory.h"
#include "pc/run.h"

namespace console {
namespace {

using Keys = std::vector<uint16_t>;

constexpr uint16_t kPad4 = 0x4B34;  // The 4 of the keypad with Num Lock on.

Keys Typed(const std::string& text) {
  Keys keys;
  for (char c : text) keys.push_back(pc::key::ForChar(static_cast<uint8_t>(c)));
  return keys;
}

Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const Keys kEnter = {pc::key::kEnter};
const Keys kBack = {pc::key::kBackspace};

struct LineCase {
  const char* name;
  std::string prompt;  // Written before the line is read.
  Keys keys;
  std::string line;               // What the answer line holds.
  std::vector<std::string> rows;  // The screen rows from 1 on afterwards.
  int cursorRow;                  // Where the cursor is afterwards.
  int cursorCol;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class ReadKeyboardLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ReadKeyboardLineTest, StoresEchoesAndEndsTheLine) {
  const LineCase& c = GetParam();
  testing::ConsoleRig rig;
  rig.con.output().Write(c.prompt);
  rig.keys.Keys(c.keys);
  pc::RunResult run = pc::RunProgram(rig.machine, [&](pc::Machine&) {
    rig.con.reader().ReadKeyboardLine();
    return 0;
  });
  ASSERT_TRUE(run.completed) << run.reason;
  EXPECT_TRUE(rig.keys.script_done());
  EXPECT_EQ(rig.con.reader().lastLine(), c.line);
  EXPECT_EQ(rig.con.reader().answerPosition(), 1);
  for (size_t i = 0; i < c.rows.size(); ++i) {
    EXPECT_EQ(rig.Row(static_cast<int>(i)), c.rows[i]) << "row " << i + 1;
  }
  EXPECT_EQ(rig.con.screen().CursorRow(), c.cursorRow);
  EXPECT_EQ(rig.con.screen().CursorColumn(), c.cursorCol);
}

const std::string k79(79, 'k');
// The prompt has 29 characters.
const std::string kPrompt = "Type number and press Enter: ";

INSTANTIATE_TEST_SUITE_P(
    Keys, ReadKeyboardLineTest,
    ::testing::Values(
        LineCase{
            "Plain", "", Typed("hello") + kEnter, "hello", {"hello", ""}, 2, 1},
        LineCase{"Empty", "> ", kEnter, "", {">", ""}, 2, 1},
        LineCase{"BackspaceOnEmptyLineDoesNothing",
                 "> ",
                 kBack + Keys{pc::key::kLeft} + Typed("ab") + kEnter,
                 "ab",
                 {"> ab"},
                 2,
                 1},
        LineCase{"BackspaceRemovesTheThirdCharacter",
                 "> ",
                 Typed("abc") + kBack + kEnter,
                 "ab",
                 {"> ab"},
                 2,
                 1},
        LineCase{"BackspaceLeavesCursorOnTheErasedCell",
                 "> ",
                 Typed("abc") + kBack + kBack + Typed("X") + kEnter,
                 "aX",
                 {"> aX"},
                 2,
                 1},
        LineCase{"LeftArrowErases",
                 "",
                 Typed("abc") + Keys{pc::key::kLeft} + kEnter,
                 "ab",
                 {"ab"},
                 2,
                 1},
        LineCase{"KeypadFourErasesInsteadOfTyping",
                 "",
                 Typed("abc") + Keys{kPad4} + kEnter,
                 "ab",
                 {"ab"},
                 2,
                 1},
        LineCase{"OtherKeysAreIgnored",
                 "",
                 Typed("a") +
                     Keys{pc::key::F(1), pc::key::kTab, pc::key::kEsc,
                          pc::key::kCtrlEnter, pc::key::kCtrlBackspace,
                          pc::key::kHome, pc::key::kDel, pc::key::kNull,
                          pc::key::ForChar(0x01), pc::key::ForChar(0xE9),
                          pc::key::kPadPlus} +
                     Typed("b") + kEnter,
                 "a+b",
                 {"a+b"},
                 2,
                 1},
        LineCase{"The80thKeyEndsTheLineUnstored",
                 "",
                 Typed(k79) + Typed("x"),
                 k79,
                 {k79, ""},
                 2,
                 1},
        LineCase{"AnExtendedKeyEndsAFullLineToo",
                 "",
                 Typed(k79) + Keys{pc::key::F(1)},
                 k79,
                 {k79},
                 2,
                 1},
        LineCase{"BackspaceStillWorksOnAFullLine",
                 "",
                 Typed(k79) + kBack + Typed("z") + kEnter,
                 std::string(78, 'k') + "z",
                 {std::string(78, 'k') + "z"},
                 2,
                 1},
        // 29 + 51 characters fill row 1 exactly; the cursor wraps to row 2.
        // Two backspaces erase the 51st character in column 80 of row 1 and
        // the 50th in column 79.
        LineCase{"BackspaceFromColumnOneGoesToColumn80Above",
                 kPrompt,
                 Typed(std::string(51, 'w')) + kBack + kBack + kEnter,
                 std::string(49, 'w'),
                 {kPrompt + std::string(49, 'w'), ""},
                 2,
                 1},
        LineCase{
            "TypingAfterSteppingBackWrapsAgain",
            kPrompt,
            Typed(std::string(52, 'w')) + kBack + kBack + Typed("YZ") + kEnter,
            std::string(50, 'w') + "YZ",
            {kPrompt + std::string(50, 'w') + "Y", "Z", ""},
            3,
            1}),
    [](const ::testing::TestParamInfo<LineCase>& info) {
      return std::string(info.param.name);
    });

TEST(ReadKeyboardLineTest, CtrlBreakIsIgnoredWithTheNullHandlerInstalled) {
  testing::ConsoleRig rig;
  Bios& bios = rig.con.bios();
  pc::FarPtr vector = pc::VectorAddress(0x1B);
  rig.machine.PokeWord(vector, bios.NullInterruptOffset());
  rig.machine.PokeWord(pc::FarPtr{0x6E, 0}, bios.NullInterruptSegment());
  rig.keys.Type("1").CtrlBreak().Type("2").Key(pc::key::kEnter);
  pc::RunResult run = pc::RunProgram(rig.machine, [&](pc::Machine&) {
    rig.con.reader().ReadKeyboardLine();
    return 0;
  });
  ASSERT_TRUE(run.completed) << run.reason;
  EXPECT_EQ(rig.con.reader().lastLine(), "12");
  EXPECT_EQ(rig.Row(0), "12");
}

// Runs body with the given keys scripted; the script must be used up.
template <typename Body>
void WithKeys(testing::ConsoleRig& rig, const Keys& keys, Body body) {
  rig.keys.Keys(keys);
  pc::RunResult run = pc::RunProgram(rig.machine, [&](pc::Machine&) {
    body();
    return 0;
  });
  ASSERT_TRUE(run.completed) << run.reason;
  EXPECT_TRUE(rig.keys.script_done());
}

struct CharCase {
  std::string typed;
  char c;
  bool more;
};

void PrintTo(const CharCase& c, std::ostream* os) {
  *os << '"' << c.typed << '"';
}

class ReadAnswerCharTest : public ::testing::TestWithParam<CharCase> {};

TEST_P(ReadAnswerCharTest, TakesTheFirstNonBlankAndTellsWhatIsLeft) {
  const CharCase& c = GetParam();
  testing::ConsoleRig rig;
  WithKeys(rig, Typed(c.typed) + kEnter, [&] {
    bool more = !c.more;
    EXPECT_EQ(rig.con.reader().ReadAnswerChar(more), c.c);
    EXPECT_EQ(more, c.more);
    EXPECT_EQ(rig.con.reader().answerPosition(), 0);  // The line is used up.
  });
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ReadAnswerCharTest,
    ::testing::Values(CharCase{"", '\r', false}, CharCase{"    ", '\r', false},
                      CharCase{"y", 'y', false}, CharCase{"  y   ", 'y', false},
                      CharCase{"yes", 'y', true}, CharCase{"y n", 'y', true},
                      CharCase{" 2 x", '2', true}));

TEST(AnswerLineTest, EmptyLineIsAtItsEndAtOnce) {
  testing::ConsoleRig rig;
  WithKeys(rig, kEnter + kEnter, [&] {
    EXPECT_TRUE(rig.con.reader().AnswerAtEnd());
    EXPECT_EQ(rig.con.reader().PeekAnswerChar(), '\r');
    EXPECT_EQ(rig.con.reader().AnswerChar(), ' ');
    std::string text = "old";
    rig.con.reader().SkipAnswerLine();
    rig.con.reader().ReadAnswerLine(40, text);
    EXPECT_EQ(text, "");
  });
}

TEST(AnswerLineTest, PositionWalksTheLineAndEndsAtZero) {
  testing::ConsoleRig rig;
  EXPECT_EQ(rig.con.reader().answerPosition(), 0);
  WithKeys(rig, Typed("ab") + kEnter, [&] {
    EXPECT_EQ(rig.con.reader().PeekAnswerChar(), 'a');  // Reads the line.
    EXPECT_EQ(rig.con.reader().answerPosition(), 1);
    rig.con.reader().NextAnswerChar();
    EXPECT_EQ(rig.con.reader().AnswerChar(), 'b');
    EXPECT_EQ(rig.con.reader().answerPosition(), 2);
    rig.con.reader().NextAnswerChar();
    EXPECT_TRUE(rig.con.reader().AnswerAtEnd());
    EXPECT_EQ(rig.con.reader().answerPosition(), 3);
    rig.con.reader().NextAnswerChar();
    EXPECT_EQ(rig.con.reader().answerPosition(), 0);
  });
}

TEST(AnswerLineTest, SkipAnswerCharsStopsAtAnOtherCharacterOrTheEnd) {
  testing::ConsoleRig rig;
  WithKeys(rig, Typed("  --x") + kEnter + Typed("---") + kEnter, [&] {
    rig.con.reader().SkipAnswerChars(kBlankSet | CharSet::Of("-"));
    EXPECT_EQ(rig.con.reader().AnswerChar(), 'x');
    rig.con.reader().SkipAnswerLine();
    rig.con.reader().SkipAnswerChars(CharSet::Of("-"));
    EXPECT_TRUE(rig.con.reader().AnswerAtEnd());
    EXPECT_EQ(rig.con.reader().answerPosition(), 4);
    rig.con.reader().SkipAnswerLine();
    EXPECT_EQ(rig.con.reader().answerPosition(), 0);
  });
}

TEST(AnswerLineTest, ReadAnswerLineKeepsCapacityLessOne) {
  testing::ConsoleRig rig;
  std::string name45 = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHI";
  ASSERT_EQ(name45.size(), 45u);
  WithKeys(rig, Typed(name45) + kEnter + Typed(" A.SPC ") + kEnter, [&] {
    std::string text;
    rig.con.reader().ReadAnswerLine(40, text);
    EXPECT_EQ(text, name45.substr(0, 39));
    EXPECT_EQ(rig.con.reader().answerPosition(), 0);
    rig.con.reader().ReadAnswerLine(40, text);
    EXPECT_EQ(text, " A.SPC ");  // Taken as typed.
  });
}

TEST(AnswerLineTest, EachQuestionConsumesOneLine) {
  testing::ConsoleRig rig;
  WithKeys(rig, Typed("1 2") + kEnter + Typed("3") + kEnter, [&] {
    bool more;
    EXPECT_EQ(rig.con.reader().ReadAnswerChar(more), '1');
    EXPECT_TRUE(more);
    EXPECT_EQ(rig.con.reader().ReadAnswerChar(more), '3');
    EXPECT_FALSE(more);
  });
  EXPECT_EQ(rig.Row(0), "1 2");
  EXPECT_EQ(rig.Row(1), "3");
}

}  // namespace
}  // namespace console
