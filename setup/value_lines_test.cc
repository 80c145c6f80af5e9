/*
 * Checks that the writer and the reader of the sixteen value lines agree on the byte format, and
 * how each behaves when the device fails. The fixture's two helpers work on files held by one rig:
 * one turns values and flags into bytes, the other turns text into values and flags and keeps what
 * was left unread. Faults are set on that rig before a file is opened, so they apply to the
 * helpers too.
 */
#include "setup/value_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/testing/console_rig.h"
#include "setup/testing/setup_rig.h"

namespace setup {
namespace {

using testing::Join;
using testing::kDefaultLines;
using testing::LinesWith;

// Returns what the defaults load as, with autoLineFeed answered.
TerminalValues Saved() {
  TerminalValues v;
  v.autoLineFeed = 'N';
  return v;
}

class ValueLinesTest : public ::testing::Test {
 protected:
  // Writes values and flags to a file and returns its bytes.
  std::string Write(const TerminalValues& values, const AskFlags& flags) {
    console::TextFile file(rig_.machine);
    file.Assign("A.SPC");
    file.OpenForWriting();
    WriteValueLines(file, values, flags);
    // Closing comes before the status check and the fetch, so that text still in the buffer
    // reaches the file and a failure while closing is caught as well.
    file.Close();
    EXPECT_EQ(file.status(), console::kNoError);
    return rig_.files.GetText("A.SPC");
  }
  // Reads text as a file into values and flags and returns formatOk.
  bool Read(const std::string& text, TerminalValues& values, AskFlags& flags) {
    rig_.files.Put("IN.SPC", text);
    console::TextFile file(rig_.machine);
    file.Assign("IN.SPC");
    file.OpenForReading();
    bool ok = ReadValues(file, values, flags);
    // Emptied first, because the loop appends and a second call in one test would otherwise add to
    // the old remainder.
    rest_ = std::string();
    while (!file.AtEndOfFile()) rest_.push_back(file.ReadChar());
    return ok;
  }

  console::testing::ConsoleRig rig_;
  // What the reader left unread, with line ends as blanks.
  std::string rest_;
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
                       {16,
                        "B:SPEC.TRM * To save specification values enter "
                        "filename"}}) +
                "\x1a");
}

TEST_F(ValueLinesTest, WritesNothingOnceTheStatusFails) {
  rig_.faults.LimitSpace(0);
  console::TextFile file(rig_.machine);
  file.Assign("A.SPC");
  file.OpenForWriting();
  // 700 bytes fill the buffer of the channel, so a write reaches the file
  // (and fails) before the lines are done.
  TerminalValues v = Saved();
  v.saveFileName = std::string(40, 'F');
  WriteValueLines(file, v, AskFlags());
  // Tested before Close, so the failure must come from a write made while the lines were going
  // out.
  EXPECT_EQ(file.status(), console::kDeviceFull);
  file.Close();
  EXPECT_EQ(rig_.files.GetText("A.SPC"), "");
}

TEST_F(ValueLinesTest, AFailedReadEndsTheLines) {
  rig_.faults.FailAt(pc::FileOp::kRead, 1, pc::FileError::kHardData);
  TerminalValues values;
  AskFlags flags;
  EXPECT_FALSE(Read(Join(kDefaultLines), values, flags));
  EXPECT_EQ(values, TerminalValues());
}

TEST_F(ValueLinesTest, LeavesTheFileAtLine17) {
  TerminalValues values;
  AskFlags flags;
  ASSERT_TRUE(
      Read(Join(kDefaultLines) + "\r\n\r\n59 65 \r\n\x1a", values, flags));
  EXPECT_EQ(rest_, "  59 65  ");
}

TEST_F(ValueLinesTest, WrittenLinesReadBackAsTheyWere) {
  // The initializers go by position, in line order: the twelfth, 126, is the prompt code.
  TerminalValues v{4800, 'Y', 'Y', '1', '2', 'Y', 'N', 'N',
                   'N',  '3', 'N', 126, 'Y', 'N', 'Y', "C:\\SPECS\\HOST.SPC"};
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
