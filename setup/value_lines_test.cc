#include "setup/value_lines.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "console/testing/console_rig.h"

namespace setup {
namespace {

// The value lines of a file saved with every default accepted.
const std::vector<std::string> kDefaultLines = {
    "300 ; Line Speed (Baud Rate) to be used?",
    "N ; Block Mode? (Y=Block N=Character)",
    "Y ; Half-Duplex? (Y=Half-Duplex N=Full-Duplex)",
    "2 ; Parity? (1=Odd 2=Even 3=Mark 4=Space)",
    "1 ; Stop Bits? (1 or 2)",
    "Y ; Automatic New Line? (Y=Yes N=No)",
    "N ; Automatic Line Feed? (Y=Yes N=No)",
    "Y ; Carriage Return? (Y=CR N=CR-LF)",
    "Y ; Null Suppress? (Y=Yes N=No)",
    "2 ; Character Sent at End of Message? (1=ETX 2=CR 3=EOT 4=XOFF)",
    "Y ; Scrolling? (Y=Yes N=No)",
    "0 ; Prompt Character from Host? (0=none)",
    "N ; START/STOP (XON/XOFF) enabled? (Y=Yes N=No)",
    "N ; Would you like to change any of the above entries?",
    "N ; Do you wish to modify any key definitions? (Y=Yes N=No)",
    "NUL ; To save specification values enter filename",
};

std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The default lines with some of them (by line number) replaced.
std::string LinesWith(const std::map<int, std::string>& changed) {
  std::vector<std::string> lines = kDefaultLines;
  for (const auto& [line, text] : changed) lines[line - 1] = text;
  return Join(lines);
}

// What the defaults load as: autoLineFeed has been answered.
TerminalValues Saved() {
  TerminalValues v;
  v.autoLineFeed = 'N';
  return v;
}

class ValueLinesTest : public ::testing::Test {
 protected:
  // Writes values and flags to a file; returns its bytes.
  std::string Write(const TerminalValues& values, const AskFlags& flags) {
    console::TextFile file(rig_.machine);
    file.Assign("A.SPC");
    file.OpenForWriting();
    WriteValueLines(file, values, flags);
    file.Close();
    EXPECT_EQ(file.status(), console::kNoError);
    return rig_.files.GetText("A.SPC");
  }
  // Reads text as a file into values and flags; returns formatOk.
  bool Read(const std::string& text, TerminalValues& values,
            AskFlags& flags) {
    rig_.files.Put("IN.SPC", text);
    console::TextFile file(rig_.machine);
    file.Assign("IN.SPC");
    file.OpenForReading();
    bool ok = ReadValues(file, values, flags);
    rest_ = std::string();
    while (!file.AtEndOfFile()) rest_.push_back(file.ReadChar());
    return ok;
  }

  console::testing::ConsoleRig rig_;
  std::string rest_;  // what the reader left unread, line ends as blanks
};

TEST_F(ValueLinesTest, WritesEveryLineWithItsValueMarkerAndQuestion) {
  EXPECT_EQ(Write(Saved(), AskFlags()), Join(kDefaultLines) + "\x1a");

  TerminalValues v;
  v.lineSpeed = 9600;
  v.blockMode = 'Y';
  v.parity = '4';
  v.autoLineFeed = 'Y';
  v.promptChar = 127;
  v.saveFileName = "B:SPEC.TRM";
  AskFlags flags;
  flags[kLineSpeedLine] = false;
  flags[kPromptCharLine] = false;
  flags[kSaveFileNameLine] = false;
  EXPECT_EQ(Write(v, flags),
            LinesWith({{1, "9600 * Line Speed (Baud Rate) to be used?"},
                       {2, "Y ; Block Mode? (Y=Block N=Character)"},
                       {4, "4 ; Parity? (1=Odd 2=Even 3=Mark 4=Space)"},
                       {7, "Y ; Automatic Line Feed? (Y=Yes N=No)"},
                       {12, "127 * Prompt Character from Host? (0=none)"},
                       {16, "B:SPEC.TRM * To save specification values enter "
                            "filename"}}) +
                "\x1a");
}

TEST_F(ValueLinesTest, WritesNothingOnceTheStatusFails) {
  rig_.faults.LimitSpace(0);
  console::TextFile file(rig_.machine);
  file.Assign("A.SPC");
  file.OpenForWriting();
  // 700 bytes fill the channel's buffer, so a write reaches the file (and
  // fails) before the lines are done.
  TerminalValues v = Saved();
  v.saveFileName = std::string(40, 'F');
  WriteValueLines(file, v, AskFlags());
  EXPECT_EQ(file.status(), console::kDeviceFull);
  file.Close();
  EXPECT_EQ(rig_.files.GetText("A.SPC"), "");
}

struct LoadCase {
  const char* name;
  std::string text;
  bool formatOk;
  TerminalValues values;  // expected
  std::vector<int> fixed; // lines whose flag is false
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

TerminalValues With(const std::function<void(TerminalValues&)>& change) {
  TerminalValues v = Saved();
  change(v);
  return v;
}

class LoadCaseTest : public ValueLinesTest,
                     public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadCaseTest, LoadsValuesAndFlags) {
  const LoadCase& c = GetParam();
  TerminalValues values;  // the reset values, as before a load
  AskFlags flags;
  EXPECT_EQ(Read(c.text, values, flags), c.formatOk);
  EXPECT_EQ(values, c.values);
  AskFlags expected;
  for (int line : c.fixed) expected[line] = false;
  EXPECT_EQ(flags, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Loading, LoadCaseTest,
    ::testing::Values(
        LoadCase{"Defaults", Join(kDefaultLines) + "\x1a", true, Saved(), {}},
        LoadCase{"NoEndOfFileByte", Join(kDefaultLines), true, Saved(), {}},
        LoadCase{"LooseSpacingLowerCaseNoMarkers",
                 Join({"  1200", "\ty", " n\t;", "3", "2  ", "n", "y", "n",
                       "n", "4", "n", "65", "y", "y", "Y", "\tB:X.SPC"}),
                 true,
                 With([](TerminalValues& v) {
                   v = TerminalValues{1200, 'Y', 'N', '3', '2', 'N', 'Y',
                                      'N', 'N', '4', 'N', 65, 'Y', 'Y', 'Y',
                                      "B:X.SPC"};
                 }),
                 {}},
        LoadCase{"StarRightAfterTheValue",
                 LinesWith({{1, "300* Line Speed"}, {2, "Y*"}, {12, "7*"}}),
                 true, With([](TerminalValues& v) {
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
                 true, With([](TerminalValues& v) {
                   v.halfDuplex = 'N';
                   v.nullSuppress = 'N';
                   v.changeEntries = 'Y';
                   v.modifyKeys = 'Y';
                 }),
                 {3, 9, 14, 15, 16}},
        LoadCase{"OtherMarkerOrTextAfterIt",
                 LinesWith({{1, "2400 ;* x"}, {5, "2 x *"}, {6, "Y Z"}}), true,
                 With([](TerminalValues& v) {
                   v.lineSpeed = 2400;
                   v.stopBits = '2';
                 }),
                 {}},
        LoadCase{"NameOfFortyOneCharactersKeepsForty",
                 LinesWith({{16, std::string(40, 'A') + "B ;"}}), true,
                 With([](TerminalValues& v) {
                   v.saveFileName = std::string(40, 'A');
                 }),
                 {}},
        LoadCase{"EmptyNameLineReadsAsNul",
                 LinesWith({{16, ""}}) + "\x1a", true, Saved(), {}},
        LoadCase{"BlankNameLineReadsAsNul", LinesWith({{16, " \t "}}), true,
                 Saved(), {}},
        LoadCase{"LineSpeed301", LinesWith({{1, "301 *"}}), false,
                 With([](TerminalValues& v) { v.autoLineFeed = 'N'; }), {}},
        LoadCase{"LineSpeedNotANumber", LinesWith({{1, "fast *"}}), false,
                 Saved(), {}},
        LoadCase{"LineSpeedWithSign", LinesWith({{1, "+300"}}), false, Saved(),
                 {}},
        LoadCase{"LineSpeedLeadingZeros", LinesWith({{1, "0001200*"}}), true,
                 With([](TerminalValues& v) { v.lineSpeed = 1200; }), {1}},
        LoadCase{"LineSpeedOfFiveDigits", LinesWith({{1, "30000"}}), false,
                 Saved(), {}},
        // The number ends once a further digit could overflow; what follows
        // it is not the marker.
        LoadCase{"DigitsAfterAFullNumberAreIgnored",
                 LinesWith({{1, "96000*"}}), true,
                 With([](TerminalValues& v) { v.lineSpeed = 9600; }), {}},
        LoadCase{"Parity5", LinesWith({{4, "5 ;"}}), false, Saved(), {}},
        LoadCase{"StopBits3", LinesWith({{5, "3"}}), false, Saved(), {}},
        LoadCase{"EndOfMessage0", LinesWith({{10, "0"}}), false, Saved(), {}},
        LoadCase{"AutoLineFeedX", LinesWith({{7, "X ;"}}), false,
                 With([](TerminalValues& v) { v.autoLineFeed = 'X'; }), {}},
        LoadCase{"WordTakesItsFirstCharacter", LinesWith({{11, "no"}}), true,
                 With([](TerminalValues& v) { v.scrolling = 'N'; }), {}},
        LoadCase{"YesNoDigit", LinesWith({{11, "1"}}), false, Saved(), {}},
        LoadCase{"EmptyValueLine", LinesWith({{13, ""}}), false, Saved(), {}},
        LoadCase{"PromptCode128", LinesWith({{12, "128 *"}}), false, Saved(),
                 {}},
        LoadCase{"PromptCode127", LinesWith({{12, "127"}}), true,
                 With([](TerminalValues& v) { v.promptChar = 127; }), {}},
        LoadCase{"EndsBeforeLine16",
                 Join(std::vector<std::string>(kDefaultLines.begin(),
                                               kDefaultLines.begin() + 15)),
                 false, Saved(), {}},
        LoadCase{"EndOfFileByteInLine10",
                 Join(std::vector<std::string>(kDefaultLines.begin(),
                                               kDefaultLines.begin() + 9)) +
                     "4\x1a ;\r\n" + Join(std::vector<std::string>(
                                         kDefaultLines.begin() + 10,
                                         kDefaultLines.end())),
                 false, With([](TerminalValues& v) { v.endOfMessage = '4'; }),
                 {}},
        LoadCase{"EmptyFile", "", false, TerminalValues(), {}},
        // The marker is looked for on the line: a last line ending at the
        // end of the file without one counts as cut short.
        LoadCase{"LastLineWithoutMarkerOrLineEnd",
                 Join(std::vector<std::string>(kDefaultLines.begin(),
                                               kDefaultLines.begin() + 15)) +
                     "NUL",
                 false, Saved(), {}},
        LoadCase{"LastLineWithMarkerButNoLineEnd",
                 Join(std::vector<std::string>(kDefaultLines.begin(),
                                               kDefaultLines.begin() + 15)) +
                     "X.SPC *",
                 true, With([](TerminalValues& v) { v.saveFileName = "X.SPC"; }),
                 {16}}),
    [](const ::testing::TestParamInfo<LoadCase>& info) {
      return std::string(info.param.name);
    });

TEST_F(ValueLinesTest, LeavesTheFileAtLine17) {
  TerminalValues values;
  AskFlags flags;
  ASSERT_TRUE(Read(Join(kDefaultLines) + "\r\n\r\n59 65 \r\n\x1a", values,
                   flags));
  EXPECT_EQ(rest_, "  59 65  ");
}

TEST_F(ValueLinesTest, WrittenLinesReadBackAsTheyWere) {
  TerminalValues v{4800, 'Y', 'Y', '1', '2', 'Y', 'N', 'N', 'N', '3',
                   'N',  126, 'Y', 'N', 'Y', "C:\\SPECS\\HOST.SPC"};
  AskFlags flags;
  flags[kParityLine] = false;
  flags[kModifyKeysLine] = false;
  std::string text = Write(v, flags);
  TerminalValues read;
  AskFlags readFlags;
  EXPECT_TRUE(Read(text, read, readFlags));
  EXPECT_EQ(read, v);
  EXPECT_EQ(readFlags, flags);
}

}  // namespace
}  // namespace setup
