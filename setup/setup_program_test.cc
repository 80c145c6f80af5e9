#include "setup/setup_program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/keys.h"
#include "pc/testing/machine_state.h"
#include "setup/spec_check.h"
#include "setup/testing/setup_rig.h"

namespace setup {
namespace {

using testing::DefaultFile;
using testing::Join;
using testing::kDefaultLines;
using testing::LinesWith;
using Rows = std::vector<std::string>;

const std::string kEmptySelection("\0\r\n\x1a", 4);

const Rows kBanner = {
    "Orvane Personal Computer",
    "Orvane 4816 Emulation Program",
    "Version 1.00 Copyright (C) the authors of this program",
    "Program Name: Valorin",
};
// The menu as it stands below the banner or a message.
const Rows kMenu = {
    "",
    "",
    "Function Selection Menu",
    "",
    "Choose:",
    "",
    "1. Select a specification file to run as a terminal",
    "2. Modify a specification file",
    "3. Create a specification file",
    "4. Exit program",
    "",
};
const std::string kMenuPrompt = "Type number and press Enter: ";
// The row of the prompt as read back, without its trailing blank.
const std::string kMenuPromptRow = "Type number and press Enter:";

std::vector<std::string> Enters(int n) {
  return std::vector<std::string>(n, "");
}

Rows operator+(Rows a, const Rows& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Returns the whole screen: rows, then empty rows down to the bottom.
Rows Screen(Rows rows) {
  rows.resize(25);
  return rows;
}

// The number of lines that answer the questions of Create in character
// mode with every default accepted, the change question and the key
// question.
const int kCreateEnters = 14;

class SetupProgramTest : public ::testing::Test {
 protected:
  // Runs the program to its end. It must end in the ordinary way with
  // status 0, with the key script used up and the vector restored.
  void RunToEnd() {
    pc::RunResult run = rig_.RunProgram();
    ASSERT_TRUE(run.completed) << run.reason;
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(rig_.keys.script_done());
    EXPECT_TRUE(rig_.machine.BreakVectorIsDefault());
  }
  // Runs until the key script is used up at a wait.
  void RunUntilScriptEnds() {
    pc::RunResult run = rig_.RunProgram();
    ASSERT_FALSE(run.completed);
    EXPECT_EQ(run.status, pc::HeadlessFrontEnd::kScriptEnded);
  }
  std::string Selection() { return rig_.files.GetText("ZU$$ZI.SET"); }
  bool Shows(const std::string& text) {
    return rig_.transcript().find(text) != std::string::npos;
  }

  testing::SetupRig rig_;
};

TEST_F(SetupProgramTest, ExitAtOnceShowsBannerAndMenuAndClearsTheSelection) {
  rig_.files.Put("ZU$$ZI.SET", DefaultFile());
  rig_.Answer({"4"});
  RunToEnd();
  const Rows end = {kMenuPrompt + "4", "", "Program returning to DOS"};
  EXPECT_EQ(rig_.Screen(), Screen(kBanner + kMenu + end));
  EXPECT_EQ(rig_.files.Get("ZU$$ZI.SET"),
            (std::vector<uint8_t>{0x00, 0x0D, 0x0A, 0x1A}));
  EXPECT_EQ(rig_.files.Names(), std::vector<std::string>{"ZU$$ZI.SET"});
}

TEST_F(SetupProgramTest, CtrlBreakIsSilencedAfterTheBannerUntilTheEnd) {
  rig_.keys.CtrlBreak();
  rig_.Answer({"4"});
  RunToEnd();
  // The banner was written with the handler of the system in place, and
  // every wait for a key had the do-nothing handler in place.
  std::string banner;
  for (const std::string& line : kBanner) banner += line + "\r\n";
  EXPECT_EQ(rig_.keys.writtenWithDefaultBreak, banner);
  EXPECT_GT(rig_.keys.waits, 0);
  EXPECT_EQ(rig_.keys.waitsWithHandler, rig_.keys.waits);
  // The line reader ignores the key that Ctrl-Break leaves.
  EXPECT_FALSE(Shows("Please enter one of the indicated choices."));
  EXPECT_EQ(Selection(), kEmptySelection);
}

TEST_F(SetupProgramTest, CtrlBreakWhileTypingAtTheMenuDoesNothing) {
  rig_.keys.Type("3").CtrlBreak().CtrlBreak().Key(pc::key::kEnter);
  rig_.Answer(Enters(kCreateEnters));
  rig_.Answer({"", "4"});
  RunToEnd();
  EXPECT_TRUE(Shows("Creating a Specification File"));
  EXPECT_EQ(Selection(), kEmptySelection);
}

struct MenuCase {
  const char* name;
  std::string typed;
};

void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }

class InvalidMenuAnswerTest : public SetupProgramTest,
                              public ::testing::WithParamInterface<MenuCase> {};

TEST_P(InvalidMenuAnswerTest, ClearsTheScreenAndShowsTheMessageAboveTheMenu) {
  rig_.Answer({GetParam().typed});
  RunUntilScriptEnds();
  EXPECT_EQ(rig_.Screen(),
            Screen(Rows{"Please enter one of the indicated choices."} + kMenu +
                   Rows{kMenuPromptRow}));
}

INSTANTIATE_TEST_SUITE_P(
    Menu, InvalidMenuAnswerTest,
    ::testing::Values(MenuCase{"Empty", ""}, MenuCase{"Blanks", "  \t "},
                      MenuCase{"Five", "5"}, MenuCase{"Zero", "0"},
                      MenuCase{"Letter", "a"}, MenuCase{"DigitAndLetter", "2a"},
                      MenuCase{"TwoDigits", "12"},
                      MenuCase{"TwoDigitsApart", "1 2"},
                      MenuCase{"DigitAfterText", "x 2"}),
    [](const ::testing::TestParamInfo<MenuCase>& info) {
      return std::string(info.param.name);
    });

TEST_F(SetupProgramTest, BlanksAroundTheDigitAreAllowed) {
  rig_.Answer({"  2\t ", ""});
  RunUntilScriptEnds();
  // Modify asked for a file, and Enter went back to a cleared screen and
  // the menu, without a message. (The line reader drops the tab.)
  EXPECT_TRUE(Shows(kMenuPrompt +
                    "  2 \r\n\r\nEnter filename (or press Enter to return\r\n"
                    "to Function Selection Menu): \r\n"));
  EXPECT_EQ(rig_.Screen(), Screen(kMenu + Rows{kMenuPromptRow}));
}

TEST_F(SetupProgramTest, SelectWithEnterGoesBackToTheMenu) {
  rig_.Answer({"1", "", "4"});
  RunToEnd();
  const Rows end = {kMenuPrompt + "4", "", "Program returning to DOS"};
  EXPECT_EQ(rig_.Screen(), Screen(kMenu + end));
  EXPECT_EQ(Selection(), kEmptySelection);
}

TEST_F(SetupProgramTest, CreateWithEveryDefaultWritesTheExactFile) {
  rig_.Answer({"3"});
  rig_.Answer(Enters(kCreateEnters));
  rig_.Answer({"A.SPC", "4"});
  RunToEnd();
  const std::string file = rig_.files.GetText("A.SPC");
  EXPECT_EQ(file, DefaultFile());
  // 16 value lines and the two empty lines of the key section, each with
  // CR LF, and one end-of-file byte at the end.
  size_t lineEnds = 0;
  for (size_t at = file.find("\r\n"); at != std::string::npos;
       at = file.find("\r\n", at + 2)) {
    ++lineEnds;
  }
  EXPECT_EQ(lineEnds, 18u);
  EXPECT_EQ(file.find('\x1a'), file.size() - 1);
  EXPECT_EQ(file.substr(file.size() - 7), "\r\n\r\n\r\n\x1a");
  EXPECT_EQ(Selection(), kEmptySelection);
}

TEST_F(SetupProgramTest, CreateWithAKeyDefinitionAndThenAFreshCreate) {
  rig_.Answer({"3", "1200"});
  rig_.Answer(Enters(kCreateEnters - 2));
  rig_.Answer({"Y", "A"});  // Yes to the key question, then Add.
  rig_.keys.Key(pc::key::F(1)).Type("AB").Key(pc::key::kPadPlus);
  rig_.Answer({"", "Q", "A.SPC"});
  // The next Create starts from the defaults and the standard keys.
  rig_.Answer({"3"});
  rig_.Answer(Enters(kCreateEnters));
  rig_.Answer({"B.SPC", "4"});
  RunToEnd();
  EXPECT_EQ(rig_.files.GetText("A.SPC"),
            LinesWith({{1, "1200 ; Line Speed (Baud Rate) to be used?"},
                       {15,
                        "Y ; Do you wish to modify any key definitions? "
                        "(Y=Yes N=No)"}}) +
                "\r\n\r\n59 65 66 \r\n<F1> produces: AB\r\n\x1a");
  EXPECT_EQ(rig_.files.GetText("B.SPC"), DefaultFile());
}

TEST_F(SetupProgramTest, CreateModifyAndSelectRoundTrip) {
  // Create with two key definitions. Then Modify, accepting every value and
  // quitting the key menu at once, and save under a new name. Then select
  // that file.
  rig_.Answer({"3", "", "", "n", "1"});
  rig_.Answer(Enters(kCreateEnters - 5));
  rig_.Answer({"y", "a"});
  rig_.keys.Key(pc::key::F(3)).Type("yz").Key(pc::key::kPadPlus);
  rig_.Answer({"", "a"});
  rig_.keys.Key(pc::key::F(2)).Type("x").Key(pc::key::kPadPlus);
  rig_.Answer({"", "q", "KEYS.SPC"});
  rig_.Answer({"2", "KEYS.SPC"});
  rig_.Answer(Enters(kCreateEnters - 1));
  rig_.Answer({"y", "q", "COPY.SPC"});
  rig_.Answer({"1", "COPY.SPC"});
  RunToEnd();
  const std::string created =
      LinesWith({{3, "N ; Half-Duplex? (Y=Half-Duplex N=Full-Duplex)"},
                 {4, "1 ; Parity? (1=Odd 2=Even 3=Mark 4=Space)"},
                 {15,
                  "Y ; Do you wish to modify any key definitions? "
                  "(Y=Yes N=No)"}}) +
      "\r\n\r\n61 121 122 \r\n60 120 \r\n<F2> produces: x\r\n"
      "<F3> produces: yz\r\n\x1a";
  EXPECT_EQ(rig_.files.GetText("KEYS.SPC"), created);
  EXPECT_EQ(rig_.files.GetText("COPY.SPC"), created);
  // The title of the Modify screens is the name as typed.
  EXPECT_TRUE(Shows("\r\nKEYS.SPC\r\n\r\n\r\nAnswer each question"));
  EXPECT_TRUE(Shows("\r\nSelection of terminal specifications complete\r\n"));
  EXPECT_EQ(Selection(), created);
}

TEST_F(SetupProgramTest, ASavedFileModifiedUnchangedKeepsItsBytes) {
  const std::string file =
      LinesWith({{1, "4800 ; Line Speed (Baud Rate) to be used?"},
                 {12, "42 * Prompt Character from Host? (0=none)"}}) +
      "\r\n\r\n59 65 66 \r\n113 \r\n<F1> produces: AB\r\n"
      "<Alt-F10> produces no function.\r\n\x1a";
  rig_.files.Put("S.SPC", file);
  rig_.Answer({"2", "S.SPC"});
  rig_.Answer(Enters(kCreateEnters - 1));  // The prompt character is fixed.
  rig_.Answer({"S.SPC", "Y", "4"});
  RunToEnd();
  EXPECT_TRUE(Shows("\r\nS.SPC\r\n\r\n\r\nAnswer each question"));
  EXPECT_FALSE(Shows("Prompt Character from Host?"));
  EXPECT_EQ(rig_.files.GetText("S.SPC"), file);
}

TEST_F(SetupProgramTest, AFullTableSavedAndCheckedHasNoProblem) {
  // 130 definitions of 4 bytes: the loader cuts the 128th after its first
  // code and closes the table with FEh at 511. When Modify saves that
  // table, the file loads whole (although the loader still says that the
  // table is full), so --check finds nothing in it, and a second round
  // keeps its bytes.
  std::string keys = "\r\n\r\n";
  for (int i = 0; i < 130; ++i) keys += "59 65 66\r\n";
  rig_.files.Put("BIG.SPC", Join(kDefaultLines) + keys);
  rig_.Answer({"2", "BIG.SPC"});
  rig_.Answer(Enters(kCreateEnters));
  rig_.Answer({"ONE.SPC", "2", "ONE.SPC"});
  rig_.Answer(Enters(kCreateEnters));
  rig_.Answer({"TWO.SPC", "4"});
  RunToEnd();
  const std::string one = rig_.files.GetText("ONE.SPC");
  EXPECT_EQ(rig_.files.GetText("TWO.SPC"), one);
  std::string lines;
  for (int i = 0; i < 127; ++i) lines += "59 65 66 \r\n";
  EXPECT_EQ(one, Join(kDefaultLines) + "\r\n\r\n" + lines +
                     "59 65 \r\n<F1> produces: AB\r\n\x1a");

  pc::RunResult run = pc::RunProgram(rig_.machine, [](pc::Machine& m) {
    return RunCheck(m, {"ONE.SPC", "BIG.SPC"});
  });
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(rig_.keys.out(),
            "ONE.SPC: 300 baud, character mode, 128 key definitions\n"
            "BIG.SPC:146: the key definition table is full (511 bytes); the "
            "key definitions from here on are not loaded\n");
}

TEST_F(SetupProgramTest, FixedFollowUpLinesSkipTheRepeatTheKeysOrTheSave) {
  // The change entries line, the key question and the file name are fixed,
  // one at a time.
  struct Case {
    int line;
    std::vector<std::string> answers;  // The answers after the file name.
    bool saved;
  } cases[] = {
      // No change question: the flow goes straight on to the key question
      // and the save.
      {kChangeEntriesLine, Enters(kCreateEnters - 1), true},
      // No key question: the flow goes straight on to the save.
      {kModifyKeysLine, Enters(kCreateEnters - 1), true},
      // No save prompt: the flow goes back to the menu, and nothing is
      // written.
      {kSaveFileNameLine, Enters(kCreateEnters), false},
  };
  for (const Case& c : cases) {
    testing::SetupRig rig;
    std::vector<std::string> lines = kDefaultLines;
    lines[c.line - 1].replace(lines[c.line - 1].find(" ; "), 3, " * ");
    const std::string file = Join(lines) + "\r\n\r\n\x1a";
    rig.files.Put("F.SPC", file);
    rig.Answer({"2", "F.SPC"});
    rig.Answer(c.answers);
    if (c.saved) rig.Answer({"OUT.SPC"});
    rig.Answer({"4"});
    pc::RunResult run = rig.RunProgram();
    ASSERT_TRUE(run.completed) << c.line << ": " << run.reason;
    EXPECT_TRUE(rig.keys.script_done()) << c.line;
    const std::string& t = rig.transcript();
    EXPECT_EQ(t.find(QuestionText(c.line)), std::string::npos) << c.line;
    EXPECT_EQ(rig.files.Exists("OUT.SPC"), c.saved) << c.line;
    if (c.saved) {
      EXPECT_EQ(rig.files.GetText("OUT.SPC"), file) << c.line;
    }
    EXPECT_EQ(rig.files.GetText("F.SPC"), file) << c.line;
  }
}

TEST_F(SetupProgramTest, AFailedSelectionEndsTheProgramAllTheSame) {
  rig_.files.Put("IN.SPC", DefaultFile());
  // The opens are: IN.SPC, ZU$$ZI.SET created, ZU$$ZI.SET read back (which
  // fails), and ZU$$ZI.SET created empty.
  rig_.faults.FailAt(pc::FileOp::kOpen, 3, pc::FileError::kHardData);
  rig_.Answer({"1", "IN.SPC"});
  RunToEnd();
  EXPECT_TRUE(
      Shows("to Function Selection Menu): IN.SPC\r\n\r\n"
            "\r\nDiskette full \r\n\r\n"
            "Program returning to DOS\r\n"));
  EXPECT_FALSE(Shows("Selection of terminal specifications complete"));
  EXPECT_EQ(Selection(), kEmptySelection);
}

TEST_F(SetupProgramTest, EachRunStartsAfresh) {
  rig_.Answer({"3", "9600"});
  rig_.Answer(Enters(kCreateEnters - 2));
  rig_.Answer({"y", "a"});
  rig_.keys.Key(pc::key::F(1)).Type("Z").Key(pc::key::kPadPlus);
  // The changes are made, and then Enter at the save prompt and y lose
  // them.
  rig_.Answer({"", "q", ""});
  rig_.Answer({"y"});
  RunUntilScriptEnds();
  EXPECT_TRUE(Shows("Okay to lose changes? (Y=Yes N=No) [N]: y\r\n"));
  EXPECT_EQ(rig_.files.Names(), std::vector<std::string>{});

  // A second run on the same machine and files.
  rig_.Answer({"3"});
  rig_.Answer(Enters(kCreateEnters));
  rig_.Answer({"A.SPC", "4"});
  RunToEnd();
  EXPECT_EQ(rig_.files.GetText("A.SPC"), DefaultFile());
}

// A machine that is reused after another run and reset runs setup as a new
// machine does.
TEST(SetupResetTest, ARunOnAResetMachineIsARunOnANewOne) {
  auto create = [](testing::SetupRig& rig) {
    rig.Answer({"3", "9600"});
    rig.Answer(Enters(kCreateEnters - 1));
    rig.Answer({"A.SPC", "1", "A.SPC"});
  };
  testing::SetupRig fresh;
  create(fresh);
  const pc::RunResult first = fresh.RunProgram();

  testing::SetupRig reused;
  reused.Answer({"3", "", "", "n", "1"});
  reused.Answer(Enters(kCreateEnters - 5));
  reused.Answer({"y", "a"});
  reused.keys.Key(pc::key::F(3)).Type("yz").Key(pc::key::kPadPlus);
  reused.Answer({"", "q", "KEYS.SPC", "2"});
  ASSERT_FALSE(reused.RunProgram().completed);  // Left at a prompt.
  reused.Reset();
  create(reused);
  const pc::RunResult again = reused.RunProgram();

  ASSERT_TRUE(first.completed) << first.reason;
  EXPECT_EQ(again.completed, first.completed);
  EXPECT_EQ(again.status, first.status);
  EXPECT_EQ(reused.transcript(), fresh.transcript());
  EXPECT_EQ(reused.files.Names(), fresh.files.Names());
  for (const std::string& name : fresh.files.Names()) {
    EXPECT_EQ(reused.files.Get(name), fresh.files.Get(name)) << name;
  }
  EXPECT_EQ(pc::testing::Difference(pc::testing::StateOf(reused.machine),
                                    pc::testing::StateOf(fresh.machine)),
            "");
}

}  // namespace
}  // namespace setup
