#include "setup/edit_flow.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "keyspec/codes.h"
#include "setup/testing/setup_rig.h"

namespace setup {
namespace {

// Returns the questions asked in a transcript, in order, each as its line
// number.
std::vector<int> QuestionsAsked(const std::string& transcript) {
  std::vector<int> asked;
  size_t start = 0;
  while (start < transcript.size()) {
    size_t end = transcript.find("\r\n", start);
    if (end == std::string::npos) end = transcript.size();
    std::string line = transcript.substr(start, end - start);
    // The text before the bracketed default is compared with the known questions, so titles and
    // messages drop out. A question asked in two passes is listed twice.
    size_t bracket = line.find(" [");
    if (bracket != std::string::npos) {
      std::string question = line.substr(0, bracket);
      for (int n = 1; n <= kValueCount; ++n) {
        if (QuestionText(n) == question) asked.push_back(n);
      }
    }
    // Steps over the CR LF. For a last line without one, end is the transcript's size, so start
    // lands past it and the loop stops.
    start = end + 2;
  }
  return asked;
}

// Returns a question as written, with its default and the typed answer
// echoed.
std::string Asked(int line, const std::string& shown,
                  const std::string& typed = "") {
  return std::string(QuestionText(line)) + " [" + shown + "]: " + typed +
         "\r\n";
}

class EditFlowTest : public ::testing::Test {
 protected:
  // Resets the state, lets prepare change it, then runs body. The script
  // must be used up.
  void Run(const std::function<void(SetupState&)>& prepare,
           const std::function<void()>& body) {
    pc::RunResult run = rig_.Run([&] {
      // The reset comes first so that prepare's settings survive it; the other way round they
      // would be wiped before the body runs.
      rig_.edit().ResetToDefaults();
      prepare(rig_.state());
      body();
    });
    // A question too many uses up the script and leaves the run incomplete. A question too few
    // leaves answers over, which the script check below catches.
    ASSERT_TRUE(run.completed) << run.reason;
    EXPECT_TRUE(rig_.keys.script_done());
  }
  bool Questionnaire(
      const std::vector<std::string>& lines,
      const std::function<void(SetupState&)>& prepare = [](SetupState&) {}) {
    // The answers are queued before the run starts, because the flow reads them while it runs.
    rig_.Answer(lines);
    bool accepted = false;
    Run(prepare, [&] { accepted = rig_.edit().Questionnaire(); });
    return accepted;
  }
  TerminalValues& values() { return rig_.state().values; }

  testing::SetupRig rig_;
};

TEST_F(EditFlowTest, ResetToDefaultsEmptiesEverything) {
  // The file gives the reset something to undo: block mode Y with its question switched off by the
  // asterisk, and a definition that makes key 59 produce code 65.
  rig_.files.Put("A.SPC",
                 testing::LinesWith({{2, "Y *"}}) + "\r\n\r\n59 65 \r\n");
  rig_.Answer({"A.SPC"});
  Run([](SetupState&) {},
      [&] {
        ASSERT_TRUE(rig_.filesOps().LoadSpecification());
        rig_.state().answers.NoteChange();
        rig_.edit().ResetToDefaults();
      });
  EXPECT_EQ(values(), TerminalValues());
  // X is the mark for not answered yet, which the questionnaire replaces with the block mode
  // value.
  EXPECT_EQ(values().autoLineFeed, 'X');
  EXPECT_EQ(values().saveFileName, "NUL");
  EXPECT_EQ(rig_.state().askFlags, AskFlags());
  EXPECT_EQ(rig_.state().screenTitle, "");
  EXPECT_FALSE(rig_.state().answers.changesMade());
  // An empty key table is not zero bytes long: it holds the single byte FFh.
  EXPECT_EQ(rig_.state().keys.table().Contents(), std::vector<uint8_t>{0xFF});
  EXPECT_FALSE(rig_.state().SpecIn.isOpen());
}

TEST_F(EditFlowTest, CharacterModeAsksPromptAndXonXoffButNotNullSuppress) {
  EXPECT_TRUE(Questionnaire(std::vector<std::string>(13, "")));
  EXPECT_EQ(QuestionsAsked(rig_.transcript()),
            (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14}));
  TerminalValues expected;
  // The one value that differs after accepting everything: the X became N, the mode's value,
  // without counting as a change.
  expected.autoLineFeed = 'N';
  EXPECT_EQ(values(), expected);
  EXPECT_FALSE(rig_.state().answers.changesMade());
  EXPECT_EQ(rig_.transcript(),
            "\r\nAnswer each question or press Enter to accept the default."
            "\r\n\r\n" +
                Asked(1, "300") + Asked(2, "N") + Asked(3, "Y") +
                Asked(4, "2") + Asked(5, "1") + Asked(6, "Y") + Asked(7, "N") +
                Asked(8, "Y") + Asked(10, "2") + Asked(11, "Y") +
                Asked(12, "0") + Asked(13, "N") + "\r\n" + Asked(14, "N"));
}

TEST_F(EditFlowTest, BlockModeSkipsDuplexNewLinePromptAndXonXoff) {
  // The prompt code and XON/XOFF hold values of their own, which stay.
  EXPECT_TRUE(Questionnaire({"", "Y", "", "", "", "", "", "", "", ""},
                            [](SetupState& s) {
                              // Each value set here differs from what block mode forces or from
                              // its default, so the checks below can tell a forced value from one
                              // left alone.
                              s.values.halfDuplex = 'N';
                              s.values.autoNewLine = 'N';
                              s.values.promptChar = 62;
                              s.values.xonXoff = 'Y';
                            }));
  EXPECT_EQ(QuestionsAsked(rig_.transcript()),
            (std::vector<int>{1, 2, 4, 5, 7, 8, 9, 10, 11, 14}));
  // The line feed default follows the block mode answer.
  EXPECT_NE(rig_.transcript().find(Asked(7, "Y")), std::string::npos);
  EXPECT_EQ(values().blockMode, 'Y');
  EXPECT_EQ(values().halfDuplex, 'Y');
  EXPECT_EQ(values().autoNewLine, 'Y');
  EXPECT_EQ(values().autoLineFeed, 'Y');
  EXPECT_EQ(values().promptChar, 62);
  EXPECT_EQ(values().xonXoff, 'Y');
}

TEST_F(EditFlowTest, ValuesSetWithoutAQuestionAreNoChange) {
  // A loaded block-mode specification with duplex and new line off, the
  // line feed not answered yet, and block mode fixed.
  EXPECT_TRUE(Questionnaire(std::vector<std::string>(9, ""), [](SetupState& s) {
    s.values.blockMode = 'Y';
    // With the block mode question off, nine answers suffice: eight values and the change
    // question.
    s.askFlags[kBlockModeLine] = false;
    s.values.halfDuplex = 'N';
    s.values.autoNewLine = 'N';
  }));
  EXPECT_EQ(values().halfDuplex, 'Y');
  EXPECT_EQ(values().autoNewLine, 'Y');
  EXPECT_EQ(values().autoLineFeed, 'Y');
  EXPECT_FALSE(rig_.state().answers.changesMade());
}

TEST_F(EditFlowTest, AnswersChangeTheValuesAndCountAsChanges) {
  // The last y asks to change the entries, so the pass is not accepted and the result is false.
  EXPECT_FALSE(Questionnaire(
      {"9600", "", "n", "4", "2", "n", "y", "N", "1", "n", "A", "y", "y"}));
  // Given in the order of the value lines. The ninth, Y, is Null Suppress, which character mode
  // does not ask, so it keeps its default. The typed A is stored as code 65, and lower-case
  // letters are stored as capitals.
  TerminalValues expected{9600, 'N', 'N', '4', '2', 'N', 'Y', 'N',
                          'Y',  '1', 'N', 65,  'Y', 'Y', 'N', "NUL"};
  EXPECT_EQ(values(), expected);
  EXPECT_TRUE(rig_.state().answers.changesMade());
}

TEST_F(EditFlowTest, FixedValuesAreNeitherShownNorAsked) {
  EXPECT_TRUE(Questionnaire({"", "", "", ""}, [](SetupState& s) {
    for (int line = 1; line <= kValueCount; ++line) s.askFlags[line] = false;
    for (int line :
         {kParityLine, kAutoLineFeedLine, kScrollingLine, kPromptCharLine}) {
      s.askFlags[line] = true;
    }
    s.values.changeEntries = 'Y';  // A fixed change line is still reset.
  }));
  EXPECT_EQ(QuestionsAsked(rig_.transcript()),
            (std::vector<int>{4, 7, 11, 12}));
  EXPECT_EQ(values().changeEntries, 'N');
}

TEST_F(EditFlowTest, ChangingTheEntriesAsksAgainWithTheAnswersAsDefaults) {
  rig_.state();  // The parts are made before the script is typed.
  // The first pass answers 1200 baud, parity 3, then Y to the change
  // question. The second pass answers Y to Block Mode and accepts
  // everything else.
  rig_.Answer({"1200", "", "", "3", "", "", "", "", "", "", "", "", "Y"});
  rig_.Answer({"", "Y", "", "", "", "", "", "", "", ""});
  rig_.Answer({"", "NEW.SPC"});
  Run([](SetupState& s) { s.screenTitle = "Creating a Specification File"; },
      [&] { rig_.edit().EditSpecification(); });
  // The screen was cleared for the second pass, which shows the answers of
  // the first pass as defaults. The line feed keeps its own value now.
  std::vector<std::string> screen = rig_.Screen();
  std::vector<std::string> expected = {
      "Creating a Specification File",
      "",
      "",
      "Answer each question or press Enter to accept the default.",
      "",
      "Line Speed (Baud Rate) to be used? [1200]:",
      "Block Mode? (Y=Block N=Character) [N]: Y",
      "Parity? (1=Odd 2=Even 3=Mark 4=Space) [3]:",
      "Stop Bits? (1 or 2) [1]:",
      "Automatic Line Feed? (Y=Yes N=No) [N]:",
      "Carriage Return? (Y=CR N=CR-LF) [Y]:",
      "Null Suppress? (Y=Yes N=No) [Y]:",
      "Character Sent at End of Message? (1=ETX 2=CR 3=EOT 4=XOFF) [2]:",
      "Scrolling? (Y=Yes N=No) [Y]:",
      "",
      "Would you like to change any of the above entries? [N]:",
      "Do you wish to modify any key definitions? (Y=Yes N=No) [N]:",
      "",
      "To save specification values enter filename (or press Enter to return",
      "to Function Selection Menu): NEW.SPC",
  };
  expected.resize(25);  // Empty rows down to the bottom.
  EXPECT_EQ(screen, expected);
  EXPECT_EQ(values().lineSpeed, 1200);
  EXPECT_EQ(values().parity, '3');
  EXPECT_EQ(values().autoLineFeed, 'N');
  EXPECT_EQ(values().changeEntries, 'N');
  EXPECT_TRUE(rig_.files.Exists("NEW.SPC"));
}

TEST_F(EditFlowTest, TheKeyMenuGetsTheModeOfTheValues) {
  for (char mode : {'Y', 'N'}) {
    testing::SetupRig rig;
    rig.state();
    rig.Answer(std::vector<std::string>(mode == 'Y' ? 9 : 12, ""));
    // No change, yes to the keys, quit the menu, and no save.
    rig.Answer({"", "y", "Q", ""});
    pc::RunResult run = rig.Run([&] {
      rig.edit().ResetToDefaults();
      rig.state().values.blockMode = mode;
      rig.edit().EditSpecification();
    });
    ASSERT_TRUE(run.completed) << run.reason;
    EXPECT_TRUE(rig.keys.script_done());
    EXPECT_EQ(rig.state().values.modifyKeys, 'Y');
    EXPECT_NE(rig.transcript().find("Key Definition Menu"), std::string::npos);
    EXPECT_EQ(rig.state().keys.standardCodes()[keyspec::kBackTabKey],
              mode == 'Y' ? 0xF3 : keyspec::kNoOpCode);
  }
}

}  // namespace
}  // namespace setup
