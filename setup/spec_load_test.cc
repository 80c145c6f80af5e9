#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "keyspec/definition_table.h"
#include "setup/spec_files.h"
#include "setup/testing/setup_rig.h"

namespace setup {
namespace {

using testing::FirstLines;
using testing::Join;
using testing::kDefaultLines;
using testing::LinesWith;

const std::string kLoadPrompt =
    "\r\nEnter filename (or press Enter to return\r\n"
    "to Function Selection Menu): ";

// Returns what the defaults load as, with autoLineFeed answered.
TerminalValues Saved() {
  TerminalValues v;
  v.autoLineFeed = 'N';
  return v;
}

TerminalValues With(const std::function<void(TerminalValues&)>& change) {
  TerminalValues v = Saved();
  change(v);
  return v;
}

class LoadTest : public ::testing::Test {
 protected:
  // Resets the state, then runs LoadSpecification. The script must be used
  // up.
  bool Load() {
    bool loaded = false;
    pc::RunResult run = rig_.Run([&] {
      rig_.edit().ResetToDefaults();
      loaded = rig_.filesOps().LoadSpecification();
    });
    EXPECT_TRUE(run.completed) << run.reason;
    EXPECT_TRUE(rig_.keys.script_done());
    EXPECT_FALSE(rig_.state().SpecIn.isOpen());
    return loaded;
  }
  std::vector<uint8_t> Table() { return rig_.state().keys.table().Contents(); }

  testing::SetupRig rig_;
};

struct LoadCase {
  const char* name;
  std::string text;
  bool formatOk;
  TerminalValues values;   // Expected, also after a failed load.
  std::vector<int> fixed;  // The lines whose flag is false.
  // The key definition table loaded, or nullopt when it is not looked at.
  std::optional<std::vector<uint8_t>> table = std::vector<uint8_t>{0xFF};
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class LoadTableTest : public LoadTest,
                      public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadTableTest, LoadsTheFileOrSaysItIsNotInFormat) {
  const LoadCase& c = GetParam();
  rig_.files.Put("IN.SPC", c.text);
  rig_.Answer({"IN.SPC"});
  if (!c.formatOk) rig_.Answer({""});  // Back to the menu.
  EXPECT_EQ(Load(), c.formatOk);
  EXPECT_EQ(rig_.state().values, c.values);
  AskFlags expected;
  for (int line : c.fixed) expected[line] = false;
  EXPECT_EQ(rig_.state().askFlags, expected);
  if (c.table) {
    EXPECT_EQ(Table(), *c.table);
  }
  if (c.formatOk) {
    EXPECT_EQ(rig_.transcript(), kLoadPrompt + "IN.SPC\r\n");
    EXPECT_EQ(rig_.state().screenTitle, "IN.SPC");
  } else {
    EXPECT_EQ(rig_.transcript(),
              kLoadPrompt + "IN.SPC\r\n" +
                  "\r\nData not in correct format in file IN.SPC\r\n\r\n" +
                  kLoadPrompt + "\r\n");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Loading, LoadTableTest,
    ::testing::Values(
        LoadCase{"Defaults", Join(kDefaultLines) + "\x1a", true, Saved(), {}},
        LoadCase{"NoEndOfFileByte", Join(kDefaultLines), true, Saved(), {}},
        LoadCase{"LooseSpacingLowerCaseNoMarkers",
                 Join({"  1200", "\ty", " n\t;", "3", "2  ", "n", "y", "n", "n",
                       "4", "n", "65", "y", "y", "Y", "\tB:X.SPC"}),
                 true,
                 With([](TerminalValues& v) {
                   v = TerminalValues{1200, 'Y', 'N', '3',      '2', 'N',
                                      'Y',  'N', 'N', '4',      'N', 65,
                                      'Y',  'Y', 'Y', "B:X.SPC"};
                 }),
                 {}},
        LoadCase{"StarRightAfterTheValue",
                 LinesWith({{1, "300* Line Speed"}, {2, "Y*"}, {12, "7*"}}),
                 true,
                 With([](TerminalValues& v) {
                   v.blockMode = 'Y';
                   v.promptChar = 7;
                 }),
                 {1, 2, 12}},
        LoadCase{"StarsAfterBlanksAndTabs",
                 LinesWith({{3, "N \t * fixed"},
                            {9, "n*"},
                            {14, "Y *"},
                            {15, "Y *"},
                            {16, "NUL *"}}),
                 true,
                 With([](TerminalValues& v) {
                   v.halfDuplex = 'N';
                   v.nullSuppress = 'N';
                   v.changeEntries = 'Y';
                   v.modifyKeys = 'Y';
                 }),
                 {3, 9, 14, 15, 16}},
        LoadCase{"OtherMarkerOrTextAfterIt",
                 LinesWith({{1, "2400 ;* x"}, {5, "2 x *"}, {6, "Y Z"}}),
                 true,
                 With([](TerminalValues& v) {
                   v.lineSpeed = 2400;
                   v.stopBits = '2';
                 }),
                 {}},
        LoadCase{"NameOfFortyOneCharactersKeepsForty",
                 LinesWith({{16, std::string(40, 'A') + "B ;"}}),
                 true,
                 With([](TerminalValues& v) {
                   v.saveFileName = std::string(40, 'A');
                 }),
                 {}},
        LoadCase{"EmptyNameLineReadsAsNul",
                 LinesWith({{16, ""}}) + "\x1a",
                 true,
                 Saved(),
                 {}},
        LoadCase{"BlankNameLineReadsAsNul",
                 LinesWith({{16, " \t "}}),
                 true,
                 Saved(),
                 {}},
        LoadCase{"LineSpeed301",
                 LinesWith({{1, "301 *"}}),
                 false,
                 With([](TerminalValues& v) { v.autoLineFeed = 'N'; }),
                 {}},
        LoadCase{"LineSpeedNotANumber",
                 LinesWith({{1, "fast *"}}),
                 false,
                 Saved(),
                 {}},
        LoadCase{
            "LineSpeedWithSign", LinesWith({{1, "+300"}}), false, Saved(), {}},
        LoadCase{"LineSpeedLeadingZeros",
                 LinesWith({{1, "0001200*"}}),
                 true,
                 With([](TerminalValues& v) { v.lineSpeed = 1200; }),
                 {1}},
        LoadCase{"LineSpeedOfFiveDigits",
                 LinesWith({{1, "30000"}}),
                 false,
                 Saved(),
                 {}},
        // The number ends once a further digit could overflow, and what
        // follows it is not the marker.
        LoadCase{"DigitsAfterAFullNumberAreIgnored",
                 LinesWith({{1, "96000*"}}),
                 true,
                 With([](TerminalValues& v) { v.lineSpeed = 9600; }),
                 {}},
        LoadCase{"Parity5", LinesWith({{4, "5 ;"}}), false, Saved(), {}},
        LoadCase{"StopBits3", LinesWith({{5, "3"}}), false, Saved(), {}},
        LoadCase{"EndOfMessage0", LinesWith({{10, "0"}}), false, Saved(), {}},
        LoadCase{"AutoLineFeedX",
                 LinesWith({{7, "X ;"}}),
                 false,
                 With([](TerminalValues& v) { v.autoLineFeed = 'X'; }),
                 {}},
        LoadCase{"WordTakesItsFirstCharacter",
                 LinesWith({{11, "no"}}),
                 true,
                 With([](TerminalValues& v) { v.scrolling = 'N'; }),
                 {}},
        LoadCase{"YesNoDigit", LinesWith({{11, "1"}}), false, Saved(), {}},
        LoadCase{"EmptyValueLine", LinesWith({{13, ""}}), false, Saved(), {}},
        LoadCase{
            "PromptCode128", LinesWith({{12, "128 *"}}), false, Saved(), {}},
        LoadCase{"PromptCode127",
                 LinesWith({{12, "127"}}),
                 true,
                 With([](TerminalValues& v) { v.promptChar = 127; }),
                 {}},
        LoadCase{"EndsBeforeLine16", FirstLines(15), false, Saved(), {}},
        LoadCase{"EndOfFileByteInLine10",
                 FirstLines(9) + "4\x1a ;\r\n" +
                     Join(std::vector<std::string>(kDefaultLines.begin() + 10,
                                                   kDefaultLines.end())),
                 false,
                 With([](TerminalValues& v) { v.endOfMessage = '4'; }),
                 {}},
        LoadCase{"EmptyFile", "", false, TerminalValues(), {}},
        // The marker is looked for on the line, so a last line that ends at
        // the end of the file without one counts as cut short.
        LoadCase{"LastLineWithoutMarkerOrLineEnd",
                 FirstLines(15) + "NUL",
                 false,
                 Saved(),
                 {}},
        LoadCase{"LastLineWithMarkerButNoLineEnd",
                 FirstLines(15) + "X.SPC *",
                 true,
                 With([](TerminalValues& v) { v.saveFileName = "X.SPC"; }),
                 {16}},
        LoadCase{
            "WithKeySection",
            Join(kDefaultLines) +
                "\r\n\r\n59 65 66 \r\n113 \r\n<F1> produces: AB\r\n"
                "<Alt-F10> produces no function.\r\n\x1a",
            true,
            Saved(),
            {},
            std::vector<uint8_t>{0x3B, 0x41, 0x42, 0xFE, 0x71, 0xFE, 0xFF}},
        // The key section never makes a load fail.
        LoadCase{"BadKeySection",
                 Join(kDefaultLines) + "\r\n\r\n59 65 99999 66\r\n",
                 true,
                 Saved(),
                 {},
                 std::nullopt},
        // A line that is read beyond 65536 characters makes the file not in
        // the correct format, wherever it stands.
        LoadCase{"AValueLineTooLong",
                 LinesWith({{3, "N ; " + std::string(70000, 'q')}}),
                 false,
                 [] {
                   TerminalValues v;
                   v.halfDuplex = 'N';
                   return v;
                 }(),
                 {}},
        LoadCase{"AKeySectionLineTooLong",
                 Join(kDefaultLines) + "\r\n\r\n59 65\r\n<F1> " +
                     std::string(70000, 'A') + "\r\n",
                 false,
                 Saved(),
                 {},
                 std::nullopt},
        LoadCase{"KeySectionAfterLine16WithoutTheTwoLines",
                 Join(kDefaultLines) + "59 65 \r\n60 66 \r\n",
                 true,
                 Saved(),
                 {},
                 std::vector<uint8_t>{0xFF}}),
    [](const ::testing::TestParamInfo<LoadCase>& info) {
      return std::string(info.param.name);
    });

TEST_F(LoadTest, ALongLineCountsOnlyWhereItIsReadBeyondTheLongest) {
  // One definition line of 90,000 characters. The table is full long before
  // the end of the line, so the load stops there and succeeds.
  std::string line = "59";
  for (int i = 0; i < 30000; ++i) line += " 65";
  rig_.files.Put("IN.SPC", Join(kDefaultLines) + "\r\n\r\n" + line + "\r\n");
  rig_.Answer({"IN.SPC"});
  EXPECT_TRUE(Load());
  std::vector<uint8_t> table(510, 0x41);
  table[0] = 0x3B;
  table.push_back(0xFE);
  table.push_back(0xFF);
  EXPECT_EQ(Table(), table);
  EXPECT_EQ(rig_.transcript(),
            kLoadPrompt + "IN.SPC\r\nDefinition table full.\a\r\n");
}

TEST_F(LoadTest, EnterAtOnceReturnsToTheMenu) {
  rig_.Answer({""});
  EXPECT_FALSE(Load());
  EXPECT_EQ(rig_.transcript(), kLoadPrompt + "\r\n");
  EXPECT_EQ(rig_.state().screenTitle, "");
}

TEST_F(LoadTest, AFileThatDoesNotOpenIsReportedAndTheNameAskedAgain) {
  rig_.files.AddDirectory("DIR");
  rig_.files.Put("GOOD.SPC", Join(kDefaultLines));
  rig_.faults.FailAt(pc::FileOp::kOpen, 2, pc::FileError::kBadName);
  // B?D is the second name opened (the NUL device of the reset is not a
  // file).
  rig_.Answer({"NOPE.SPC", "B?D", "DIR", std::string(45, 'L'), "GOOD.SPC"});
  const std::string again =
      "Enter filename (or press Enter to return\r\n"
      "to Function Selection Menu): ";
  EXPECT_TRUE(Load());
  EXPECT_EQ(rig_.transcript(),
            kLoadPrompt + "NOPE.SPC\r\nFile not found \r\n\r\n" +  //
                again + "B?D\r\nNot a valid filename \r\n\r\n" +   //
                again + "DIR\r\nFILE ERROR \r\n\r\n" +             //
                again + std::string(45, 'L') +
                "\r\nFile not found \r\n\r\n" +  //
                again + "GOOD.SPC\r\n");
  EXPECT_EQ(rig_.state().screenTitle, "GOOD.SPC");
}

TEST_F(LoadTest, TheTypedNameKeeps39Characters) {
  const std::string name(39, 'N');
  rig_.files.Put(name, Join(kDefaultLines));
  rig_.Answer({name + "XYZ"});
  EXPECT_TRUE(Load());
  EXPECT_EQ(rig_.state().screenTitle, name);
}

}  // namespace
}  // namespace setup
