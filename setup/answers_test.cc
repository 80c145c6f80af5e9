#include "setup/answers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/testing/console_rig.h"
#include "pc/keys.h"
#include "pc/run.h"

namespace setup {
namespace {

const std::string kLineSpeedQ = "Line Speed (Baud Rate) to be used?";
const std::string kPromptQ = "Prompt Character from Host? (0=none)";
const std::string kParityQ = "Parity? (1=Odd 2=Even 3=Mark 4=Space)";
const std::string kYesNoQ = "Automatic New Line? (Y=Yes N=No)";

const std::string kSpeedList =
    "Please type one of the following:\r\n"
    " 110 150 200 300 600 1200 1800 2400 4800 9600\r\n";
const std::string kPromptMessage =
    "Please type an alphabetic or (non-numeric) graphic character, or a "
    "(decimal)\r\n"
    "character code between 0 and 127.\r\n";
const std::string kChoiceMessage =
    "Please reply with one of the indicated choices (or Enter).\r\n";
const std::string kYesNoMessage =
    "Please answer 'Y' (for YES) or 'N' (for NO).\r\n";

// The graphic characters other than the space and the digits.
const console::CharSet kPromptChars =
    console::CharSet::Range(0x21, 0x2F) | console::CharSet::Range(0x3A, 0x7E);

// Returns the question as written, with its default, and a typed answer
// echoed.
std::string Asked(const std::string& question, const std::string& shown,
                  const std::string& typed) {
  return question + " [" + shown + "]: " + typed + "\r\n";
}

class AnswersTest : public ::testing::Test {
 protected:
  // Types each line followed by Enter, then runs body. The script must be
  // used up.
  void Answer(const std::vector<std::string>& lines,
              const std::function<void()>& body) {
    for (const std::string& line : lines) {
      rig_.keys.Type(line).Key(pc::key::kEnter);
    }
    pc::RunResult run = pc::RunProgram(rig_.machine, [&](pc::Machine&) {
      body();
      return 0;
    });
    ASSERT_TRUE(run.completed) << run.reason;
    EXPECT_TRUE(rig_.keys.script_done());
    EXPECT_EQ(rig_.con.reader().answerPosition(), 0);  // No line is pending.
  }
  const std::string& transcript() const { return rig_.keys.teletype(); }

  console::testing::ConsoleRig rig_;
  Answers answers_{rig_.con};
};

// --- AskCode ---------------------------------------------------------------

struct CodeCase {
  const char* name;
  // The prompt character question when true, and the line speed otherwise.
  bool promptCode;
  int16_t initial;
  std::vector<std::string> lines;
  int16_t stored;
  bool changed;
  std::string transcript;
};

void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.name; }

class AskCodeTest : public AnswersTest,
                    public ::testing::WithParamInterface<CodeCase> {};

TEST_P(AskCodeTest, StoresAnAcceptedValueOrAsksAgain) {
  const CodeCase& c = GetParam();
  int16_t value = c.initial;
  Answer(c.lines, [&] {
    if (c.promptCode) {
      answers_.AskCode(kPromptQ, value, kPromptChars,
                       [&](int16_t v) { return answers_.CheckPromptCode(v); });
    } else {
      answers_.AskCode(kLineSpeedQ, value, {},
                       [&](int16_t v) { return answers_.CheckLineSpeed(v); });
    }
  });
  EXPECT_EQ(value, c.stored);
  EXPECT_EQ(answers_.changesMade(), c.changed);
  EXPECT_EQ(transcript(), c.transcript);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, AskCodeTest,
    ::testing::Values(CodeCase{"PromptLetter",
                               true,
                               0,
                               {"A"},
                               65,
                               true,
                               Asked(kPromptQ, "0", "A")},
                      CodeCase{"PromptLetterWithBlanks",
                               true,
                               0,
                               {"  A  "},
                               65,
                               true,
                               Asked(kPromptQ, "0", "  A  ")},
                      CodeCase{"PromptDecimal",
                               true,
                               0,
                               {"65"},
                               65,
                               true,
                               Asked(kPromptQ, "0", "65")},
                      CodeCase{"PromptDigitIsACode",
                               true,
                               0,
                               {"7"},
                               7,
                               true,
                               Asked(kPromptQ, "0", "7")},
                      CodeCase{"PromptTwoLetters",
                               true,
                               0,
                               {"A B", ""},
                               0,
                               false,
                               Asked(kPromptQ, "0", "A B") + kPromptMessage +
                                   Asked(kPromptQ, "0", "")},
                      CodeCase{"PromptNumberAndLetter",
                               true,
                               0,
                               {"65x", "B"},
                               66,
                               true,
                               Asked(kPromptQ, "0", "65x") + kPromptMessage +
                                   Asked(kPromptQ, "0", "B")},
                      CodeCase{"PromptAbove127",
                               true,
                               65,
                               {"128", ""},
                               65,
                               false,
                               Asked(kPromptQ, "A", "128") + kPromptMessage +
                                   Asked(kPromptQ, "A", "")},
                      CodeCase{"PromptEmptyKeepsDefault",
                               true,
                               7,
                               {""},
                               7,
                               false,
                               Asked(kPromptQ, "7", "")},
                      CodeCase{"PromptBlankLineKeepsDefault",
                               true,
                               127,
                               {"   "},
                               127,
                               false,
                               Asked(kPromptQ, "127", "   ")},
                      CodeCase{"PromptTildeShownAsItself",
                               true,
                               126,
                               {""},
                               126,
                               false,
                               Asked(kPromptQ, "~", "")},
                      CodeCase{"PromptSameValueIsNoChange",
                               true,
                               65,
                               {"65"},
                               65,
                               false,
                               Asked(kPromptQ, "A", "65")},
                      CodeCase{"SpeedAccepted",
                               false,
                               300,
                               {"1200"},
                               1200,
                               true,
                               Asked(kLineSpeedQ, "300", "1200")},
                      CodeCase{"SpeedLeadingZeroAndBlanks",
                               false,
                               300,
                               {" 0600 "},
                               600,
                               true,
                               Asked(kLineSpeedQ, "300", " 0600 ")},
                      CodeCase{"SpeedSame",
                               false,
                               300,
                               {"300"},
                               300,
                               false,
                               Asked(kLineSpeedQ, "300", "300")},
                      CodeCase{"SpeedNotInList",
                               false,
                               300,
                               {"301", "9600"},
                               9600,
                               true,
                               Asked(kLineSpeedQ, "300", "301") + kSpeedList +
                                   Asked(kLineSpeedQ, "300", "9600")},
                      CodeCase{"SpeedSplitByABlank",
                               false,
                               300,
                               {"12 00", ""},
                               300,
                               false,
                               Asked(kLineSpeedQ, "300", "12 00") + kSpeedList +
                                   Asked(kLineSpeedQ, "300", "")},
                      CodeCase{"SpeedWord",
                               false,
                               300,
                               {"fast", ""},
                               300,
                               false,
                               Asked(kLineSpeedQ, "300", "fast") + kSpeedList +
                                   Asked(kLineSpeedQ, "300", "")},
                      CodeCase{"SpeedFiveDigits",
                               false,
                               300,
                               {"12000", "99999", "96000", ""},
                               300,
                               false,
                               Asked(kLineSpeedQ, "300", "12000") + kSpeedList +
                                   Asked(kLineSpeedQ, "300", "99999") +
                                   kSpeedList +
                                   Asked(kLineSpeedQ, "300", "96000") +
                                   kSpeedList + Asked(kLineSpeedQ, "300", "")},
                      CodeCase{"SpeedCharacterIsNoCode",
                               false,
                               300,
                               {"A", ""},
                               300,
                               false,
                               Asked(kLineSpeedQ, "300", "A") + kSpeedList +
                                   Asked(kLineSpeedQ, "300", "")}),
    [](const ::testing::TestParamInfo<CodeCase>& info) {
      return std::string(info.param.name);
    });

TEST_F(AnswersTest, RefusedAnswerRestoresTheValueBeforeTheCheckRunsAgain) {
  int16_t value = 300;
  std::vector<int16_t> seen;
  Answer({"301", "x", "2400"}, [&] {
    answers_.AskCode(kLineSpeedQ, value, {}, [&](int16_t v) {
      seen.push_back(v);
      EXPECT_EQ(answers_.changesMade(), false);
      return answers_.CheckLineSpeed(v);
    });
  });
  EXPECT_EQ(seen, (std::vector<int16_t>{301, invalidCode, 2400}));
  EXPECT_EQ(value, 2400);
}

TEST_F(AnswersTest, ChangesMadeIsNeverCleared) {
  answers_.NoteChange();
  int16_t speed = 300;
  char yes = 'Y';
  char parity = '2';
  Answer({"300", "", "2"}, [&] {
    answers_.AskCode(kLineSpeedQ, speed, {},
                     [&](int16_t v) { return answers_.CheckLineSpeed(v); });
    answers_.AskYesNo(kYesNoQ, yes);
    answers_.AskChoice(kParityQ, parity, console::CharSet::Of("1234"));
  });
  EXPECT_TRUE(answers_.changesMade());
}

// --- ReadDecimal -----------------------------------------------------------

TEST_F(AnswersTest, ReadDecimalStopsBeforeADigitAt3275) {
  struct Case {
    std::string typed;
    int16_t value;
    char left;  // AnswerChar afterwards.
  } cases[] = {
      {"3274", 3274, ' '},  {"32749", 32749, ' '}, {"32750", 3275, '0'},
      {"99999", 9999, '9'}, {"12ab", 12, 'a'},     {"0007", 7, ' '},
      {"x", 0, 'x'},
  };
  for (const Case& c : cases) {
    int16_t value = -1;
    Answer({c.typed}, [&] {
      answers_.ReadDecimal(value);
      EXPECT_EQ(rig_.con.reader().AnswerChar(), c.left) << c.typed;
      rig_.con.reader().SkipAnswerLine();
    });
    EXPECT_EQ(value, c.value) << c.typed;
  }
}

// --- AskChoice ---------------------------------------------------------------

struct ChoiceCase {
  const char* name;
  char initial;
  std::vector<std::string> lines;
  char stored;
  bool changed;
  std::string transcript;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class AskChoiceTest : public AnswersTest,
                      public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(AskChoiceTest, StoresAChoiceOrAsksAgain) {
  const ChoiceCase& c = GetParam();
  char value = c.initial;
  Answer(c.lines, [&] {
    answers_.AskChoice(kParityQ, value, console::CharSet::Of("1234"));
  });
  EXPECT_EQ(value, c.stored);
  EXPECT_EQ(answers_.changesMade(), c.changed);
  EXPECT_EQ(transcript(), c.transcript);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, AskChoiceTest,
    ::testing::Values(
        ChoiceCase{"Choice", '2', {"3"}, '3', true, Asked(kParityQ, "2", "3")},
        ChoiceCase{"ChoiceWithBlanks",
                   '2',
                   {" 4 "},
                   '4',
                   true,
                   Asked(kParityQ, "2", " 4 ")},
        ChoiceCase{"Empty", '2', {""}, '2', false, Asked(kParityQ, "2", "")},
        ChoiceCase{
            "Blanks", '2', {"  "}, '2', false, Asked(kParityQ, "2", "  ")},
        ChoiceCase{
            "SameChoice", '2', {"2"}, '2', false, Asked(kParityQ, "2", "2")},
        ChoiceCase{"NotAChoice",
                   '2',
                   {"5", "1"},
                   '1',
                   true,
                   Asked(kParityQ, "2", "5") + kChoiceMessage +
                       Asked(kParityQ, "2", "1")},
        ChoiceCase{"TwoDigits",
                   '2',
                   {"1 2", ""},
                   '2',
                   false,
                   Asked(kParityQ, "2", "1 2") + kChoiceMessage +
                       Asked(kParityQ, "2", "")},
        ChoiceCase{"Letter",
                   '2',
                   {"a", "12", ""},
                   '2',
                   false,
                   Asked(kParityQ, "2", "a") + kChoiceMessage +
                       Asked(kParityQ, "2", "12") + kChoiceMessage +
                       Asked(kParityQ, "2", "")}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) {
      return std::string(info.param.name);
    });

// --- AskYesNo and AskConfirm -------------------------------------------------

struct YesNoCase {
  const char* name;
  bool confirm;  // AskConfirm when true, and AskYesNo otherwise.
  char initial;
  std::vector<std::string> lines;
  char stored;
  bool changed;
  std::string transcript;
};

void PrintTo(const YesNoCase& c, std::ostream* os) { *os << c.name; }

class AskYesNoTest : public AnswersTest,
                     public ::testing::WithParamInterface<YesNoCase> {};

TEST_P(AskYesNoTest, StoresYOrNOrAsksAgain) {
  const YesNoCase& c = GetParam();
  char value = c.initial;
  Answer(c.lines, [&] {
    if (c.confirm) {
      answers_.AskConfirm(kYesNoQ, value);
    } else {
      answers_.AskYesNo(kYesNoQ, value);
    }
  });
  EXPECT_EQ(value, c.stored);
  EXPECT_EQ(answers_.changesMade(), c.changed);
  EXPECT_EQ(transcript(), c.transcript);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, AskYesNoTest,
    ::testing::Values(
        YesNoCase{
            "LowerY", false, 'N', {"y"}, 'Y', true, Asked(kYesNoQ, "N", "y")},
        YesNoCase{"UpperNWithBlanks",
                  false,
                  'Y',
                  {"  N  "},
                  'N',
                  true,
                  Asked(kYesNoQ, "Y", "  N  ")},
        YesNoCase{
            "LowerN", false, 'Y', {"n"}, 'N', true, Asked(kYesNoQ, "Y", "n")},
        YesNoCase{
            "Empty", false, 'Y', {""}, 'Y', false, Asked(kYesNoQ, "Y", "")},
        YesNoCase{"Blanks",
                  false,
                  'N',
                  {"   "},
                  'N',
                  false,
                  Asked(kYesNoQ, "N", "   ")},
        YesNoCase{
            "Same", false, 'Y', {"Y"}, 'Y', false, Asked(kYesNoQ, "Y", "Y")},
        YesNoCase{"Word",
                  false,
                  'Y',
                  {"yes", "N"},
                  'N',
                  true,
                  Asked(kYesNoQ, "Y", "yes") + kYesNoMessage +
                      Asked(kYesNoQ, "Y", "N")},
        YesNoCase{"TwoLetters",
                  false,
                  'Y',
                  {"y n", "x", ""},
                  'Y',
                  false,
                  Asked(kYesNoQ, "Y", "y n") + kYesNoMessage +
                      Asked(kYesNoQ, "Y", "x") + kYesNoMessage +
                      Asked(kYesNoQ, "Y", "")},
        YesNoCase{"ConfirmStoresButLeavesTheFlag",
                  true,
                  'N',
                  {"y"},
                  'Y',
                  false,
                  Asked(kYesNoQ, "N", "y")},
        YesNoCase{"ConfirmRepeats",
                  true,
                  'N',
                  {"?", "n"},
                  'N',
                  false,
                  Asked(kYesNoQ, "N", "?") + kYesNoMessage +
                      Asked(kYesNoQ, "N", "n")},
        YesNoCase{"ConfirmKeepsAnyCharacterOnEnter",
                  true,
                  'X',
                  {""},
                  'X',
                  false,
                  Asked(kYesNoQ, "X", "")}),
    [](const ::testing::TestParamInfo<YesNoCase>& info) {
      return std::string(info.param.name);
    });

// --- The checks on their own -------------------------------------------------

TEST_F(AnswersTest, CheckLineSpeedAcceptsTheTenSpeedsOnly) {
  for (int16_t speed : kLineSpeeds) EXPECT_TRUE(answers_.CheckLineSpeed(speed));
  EXPECT_EQ(transcript(), "");
  for (int v : {0, 109, 301, 19200, int{invalidCode}, -300}) {
    EXPECT_FALSE(answers_.CheckLineSpeed(static_cast<int16_t>(v)));
  }
  std::string six;
  for (int i = 0; i < 6; ++i) six += kSpeedList;
  EXPECT_EQ(transcript(), six);
}

TEST_F(AnswersTest, CheckPromptCodeAcceptsZeroTo127) {
  for (int v : {0, 1, 65, 127}) {
    EXPECT_TRUE(answers_.CheckPromptCode(static_cast<int16_t>(v)));
  }
  EXPECT_EQ(transcript(), "");
  for (int v : {-1, 128, int{invalidCode}}) {
    EXPECT_FALSE(answers_.CheckPromptCode(static_cast<int16_t>(v)));
  }
  EXPECT_EQ(transcript(), kPromptMessage + kPromptMessage + kPromptMessage);
}

}  // namespace
}  // namespace setup
