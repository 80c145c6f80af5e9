/*
 * Tests the counted output, its pager and guard, and the reporting of file errors. The pager tests
 * script the answering keys first, run a listing as a program on the emulated machine, and then
 * examine both the teletype transcript, which keeps the prompts, and the screen, where they have
 * been blanked. The file tests bring a text file into a given status, by a missing file or an
 * injected fault, and check what is written, counted or reported. The order matters in the pager
 * tests: a prompt waits for a line, so its Enter must be scripted before the run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/file_report.h"
#include "console/testing/console_rig.h"
#include "pc/keys.h"
#include "pc/run.h"

namespace console {
namespace {

const std::string kPrompt = "Press Enter for more: ";

class GuardedOutputTest : public ::testing::Test {
 protected:
  GuardedOutput& guarded() { return rig_.con.guarded(); }
  Screen& screen() { return rig_.con.screen(); }
  // Writes lines "Line 1".."Line n" to the console as the key listing does.
  void Listing(int n) {
    // The pager is off again when this method returns, but linesLeft keeps its last value, which a
    // test can still read.
    GuardedOutput::Listing listing(guarded(), 21);
    for (int i = 1; i <= n; ++i) {
      guarded().WriteText(rig_.con.output(), "Line ");
      guarded().WriteNumber(rig_.con.output(), static_cast<int16_t>(i));
      guarded().WriteChar(rig_.con.output(), '\r');
    }
  }
  // Wraps body as a program that returns 0, so that a test can check that it ran to its end before
  // it looks at the output.
  pc::RunResult Run(const std::function<void()>& body) {
    return pc::RunProgram(rig_.machine, [&](pc::Machine&) {
      body();
      return 0;
    });
  }
  // The number of the last "Line n" written before each pager prompt.
  std::vector<int> LinesBeforePrompts() {
    const std::string& tty = rig_.keys.teletype();
    std::vector<int> before;
    for (size_t at = tty.find(kPrompt); at != std::string::npos;
         at = tty.find(kPrompt, at + 1)) {
      // Searches backwards from the prompt to the nearest line. The five characters of "Line " are
      // then skipped, and stoi stops at the first character after the number.
      size_t line = tty.rfind("Line ", at);
      before.push_back(std::stoi(tty.substr(line + 5)));
    }
    return before;
  }

  testing::ConsoleRig rig_;
};

TEST_F(GuardedOutputTest, SixtyLineListingPausesBefore21And39And57) {
  rig_.keys.Key(pc::key::kEnter).Key(pc::key::kEnter).Key(pc::key::kEnter);
  pc::RunResult run = Run([&] { Listing(60); });
  ASSERT_TRUE(run.completed) << run.reason;
  EXPECT_TRUE(rig_.keys.script_done());
  EXPECT_EQ(LinesBeforePrompts(), (std::vector<int>{20, 38, 56}));
  // After each pause, the listing goes on with the next line: the prompt is
  // followed by its echoed line end, the 40 blanks and that line.
  const std::string& tty = rig_.keys.teletype();
  for (int next : {21, 39, 57}) {
    std::string resume = kPrompt + "\r\n" + std::string(40, ' ') + "Line " +
                         std::to_string(next) + "\r\n";
    EXPECT_NE(tty.find(resume), std::string::npos) << next;
  }
  EXPECT_EQ(guarded().linesLeft(), 18 - 3);
}

TEST_F(GuardedOutputTest, AfterAPauseTheScreenShowsTheListingWithoutGaps) {
  rig_.keys.Key(pc::key::kEnter).Key(pc::key::kEnter).Key(pc::key::kEnter);
  // At the later pauses the cursor is already on the bottom row, 25. The pager's line end and the
  // echoed Enter each scroll the screen by one, which leaves the prompt on row 24 and the free row
  // on 23. The pager's two steps up therefore land on the right rows here too.
  ASSERT_TRUE(Run([&] { Listing(60); }).completed);
  // The last 24 lines fill rows 1..24 in order, and the prompt rows are
  // gone.
  std::vector<std::string> screen = rig_.Screen();
  for (int r = 1; r <= 24; ++r) {
    EXPECT_EQ(screen[r - 1], "Line " + std::to_string(36 + r)) << r;
  }
  EXPECT_EQ(screen[24], "");
}

TEST_F(GuardedOutputTest, FirstPauseLeavesThePromptRowBlankAndGoesOnAbove) {
  rig_.keys.Key(pc::key::kEnter);
  ASSERT_TRUE(Run([&] { Listing(21); }).completed);
  EXPECT_EQ(rig_.Row(19), "Line 20");
  EXPECT_EQ(rig_.Row(20), "Line 21");  // Where the listing had stopped.
  EXPECT_EQ(rig_.Row(21), "");         // The row of the prompt, blanked.
  EXPECT_EQ(screen().CursorRow(), 22);
  EXPECT_EQ(screen().CursorColumn(), 1);
}

TEST_F(GuardedOutputTest, KeysTypedAheadDoNotAnswerThePager) {
  // Both keys are in the buffer before the listing starts. If the pager did not drop them, they
  // would answer the prompt with the line "x" and the scripted "ok" would not follow it.
  rig_.machine.PressKey(pc::key::ForChar('x'));
  rig_.machine.PressKey(pc::key::kEnter);
  rig_.keys.Type("ok").Key(pc::key::kEnter);
  ASSERT_TRUE(Run([&] { Listing(21); }).completed);
  EXPECT_TRUE(rig_.keys.script_done());
  EXPECT_EQ(rig_.machine.keys_waiting(), 0u);
  EXPECT_NE(rig_.keys.teletype().find(kPrompt + "ok\r\n"), std::string::npos);
}

TEST_F(GuardedOutputTest, NoPagerOutsideTheListing) {
  ASSERT_TRUE(Run([&] {
                for (int i = 1; i <= 60; ++i) {
                  guarded().WriteText(rig_.con.output(), "x\r");
                }
              }).completed);
  EXPECT_EQ(rig_.keys.teletype().find(kPrompt), std::string::npos);
  // With no listing, the pager returns before it counts, so the starting value is unchanged.
  EXPECT_EQ(guarded().linesLeft(), 21);
}

TEST_F(GuardedOutputTest, EmptyLinesCountForThePager) {
  rig_.keys.Key(pc::key::kEnter);
  ASSERT_TRUE(Run([&] {
                GuardedOutput::Listing listing(guarded(), 3);
                // Only a character written in column 1 counts. The "a" takes the count from 3 to
                // 2, its carriage return comes in column 2 and takes nothing, the next one leaves
                // 1, and the third reaches 0 and pauses before it is written.
                guarded().WriteText(rig_.con.output(), "a\r\r\rb\r");
              }).completed);
  std::string tty = rig_.keys.teletype();
  // "a" and one empty line come first, and the pause comes before the
  // second empty line.
  EXPECT_EQ(tty.substr(0, 7 + kPrompt.size()), "a\r\n\r\n\r\n" + kPrompt);
  EXPECT_EQ(tty.substr(tty.size() - 3), "b\r\n");
}

TEST_F(GuardedOutputTest, EndLineCountsAndWrapsAt32767) {
  TextFile& out = rig_.con.output();
  guarded().SetLinesWritten(16);
  guarded().EndLine(out);
  guarded().WriteChar(out, '\r');
  guarded().WriteText(out, "ab\rc\r");
  // Starting from 16, EndLine adds one, WriteChar one and WriteText two.
  EXPECT_EQ(guarded().linesWritten(), 20);
  // One more would reach 32767, so the count becomes 0. The line end itself is still written.
  guarded().SetLinesWritten(32766);
  guarded().EndLine(out);
  EXPECT_EQ(guarded().linesWritten(), 0);
  EXPECT_EQ(rig_.keys.teletype(), "\r\n\r\nab\r\nc\r\n\r\n");
}

TEST_F(GuardedOutputTest, NumbersInDecimalWithoutPadding) {
  TextFile file(rig_.machine);
  TrapFileErrors(file, true);
  file.Assign("OUT");
  file.OpenForWriting();
  for (int16_t n : {5, 59, 200, 0, -7, 32767}) {
    guarded().WriteNumber(file, n);
    guarded().WriteChar(file, ' ');
  }
  guarded().WriteChar(file, '\r');
  file.Close();
  // The last number is followed by its separating blank. The loop does not write the final 1Ah,
  // the end mark of DOS text files.
  EXPECT_EQ(rig_.files.GetText("OUT"), "5 59 200 0 -7 32767 \r\n\x1A");
  EXPECT_EQ(guarded().linesWritten(), 1);
}

TEST_F(GuardedOutputTest, CheckWritesStopsEverythingOnAFailedFile) {
  TextFile file(rig_.machine);
  TrapFileErrors(file, true);
  file.Assign("MISSING");
  file.OpenForReading();  // Sets status 10.
  ASSERT_FALSE(FileStatusOk(file));

  {
    // The guard lasts only to the closing brace. The carriage return is dropped before it reaches
    // EndLine, which does the counting.
    GuardedOutput::CheckedWrites checked(guarded());
    guarded().WriteText(file, "<F1> produces: AB\r");
    guarded().WriteNumber(file, 5);
    EXPECT_EQ(guarded().linesWritten(), 0);  // The line end was not written.
  }
  guarded().WriteText(file, "x\r");
  // The line end is counted, although the file drops it.
  EXPECT_EQ(guarded().linesWritten(), 1);
  // The dropped writes did not replace the status of the failed open.
  EXPECT_EQ(file.status(), kFileNotFound);
}

TEST_F(GuardedOutputTest, PadToColumnOnlyWhileListing) {
  TextFile& out = rig_.con.output();
  guarded().WriteText(out, "<F1>");
  guarded().PadToColumn(19);
  // Four characters from column 1 leave the cursor in column 5, and no blanks were added.
  EXPECT_EQ(screen().CursorColumn(), 5);
  guarded().WriteChar(out, '\r');
  GuardedOutput::Listing listing(guarded(), 21);
  guarded().WriteText(out, "(U)  <Ctrl-Break>");  // Ends in column 17.
  guarded().PadToColumn(19);
  // The cursor stood in column 18 after the text, so a single blank was enough.
  EXPECT_EQ(screen().CursorColumn(), 19);
  guarded().WriteText(out, " produces");
  EXPECT_EQ(rig_.Row(1), "(U)  <Ctrl-Break>  produces");
  guarded().PadToColumn(5);  // The cursor is already past it.
  EXPECT_EQ(screen().CursorColumn(), 28);
  // Blanks run from column 28 to column 80. The one in column 80 takes the cursor to column 1 of
  // the next row, and since 1 is not greater than 80 the loop ends.
  guarded().PadToColumn(200);  // Beyond the row, padding stops at the wrap.
  EXPECT_EQ(screen().CursorRow(), 3);
  EXPECT_EQ(screen().CursorColumn(), 1);
}

// --- ReportFileError -------------------------------------------------------

TEST(ReportFileErrorTest, MessageForEveryStatus) {
  // The index is the status value, so the order of the entries matters. The loop below skips the
  // null ones.
  const char* expected[] = {
      nullptr,  // 0 is never reported.
      "FILE ERROR ",
      "FILE ERROR ",
      nullptr,  // 3 counts as success.
      "FILE ERROR ",
      "FILE ERROR ",
      "FILE ERROR ",
      "Not a valid filename ",
      "Diskette full ",
      "FILE ERROR ",
      "File not found ",
      "FILE ERROR ",
      "FILE ERROR ",
      "I/O attempted on a closed file ",
      "Data not in correct format in file ",
      "Line too long in file ",
  };
  for (int s = 1; s <= 15; ++s) {
    if (expected[s] == nullptr) continue;
    EXPECT_EQ(FileErrorMessage(static_cast<FileStatus>(s)), expected[s]) << s;
  }
  // Values past the table get the general message as well.
  for (int s : {16, 99, 255}) {
    EXPECT_EQ(FileErrorMessage(static_cast<FileStatus>(s)), "FILE ERROR ");
  }
}

TEST(ReportFileErrorTest, FaultInjectedFailuresAreReportedOnTheConsole) {
  struct Case {
    pc::FileOp op;
    pc::FileError error;
    std::string message;
  } cases[] = {
      {pc::FileOp::kOpen, pc::FileError::kNotFound, "File not found "},
      {pc::FileOp::kOpen, pc::FileError::kBadName, "Not a valid filename "},
      {pc::FileOp::kWrite, pc::FileError::kDeviceFull, "Diskette full "},
      {pc::FileOp::kCommit, pc::FileError::kProtected, "FILE ERROR "},
      {pc::FileOp::kOpen, pc::FileError::kInUse, "FILE ERROR "},
      {pc::FileOp::kOpen, pc::FileError::kUnknownDevice, "FILE ERROR "},
  };
  for (const Case& c : cases) {
    testing::ConsoleRig rig;
    TextFile file(rig.machine);
    // Makes the first call of the chosen operation fail. Whether that is the open, the write or
    // the commit, the status is set by the time Close returns, so one check there serves all
    // cases.
    rig.faults.FailAt(c.op, 1, c.error);
    TrapFileErrors(file, true);
    file.Assign("A.SPC");
    file.OpenForWriting();
    file.WriteLine("300 ; Line Speed (Baud Rate) to be used?");
    file.Close();
    EXPECT_FALSE(FileStatusOk(file)) << c.message;
    rig.con.output().Write("> ");
    EXPECT_FALSE(ReportFileError(rig.con.output(), file));
    // The messages end in a blank that a trimmed row would lose, so the raw row is compared. The
    // length adds 2 for "> " and 1 for the blank cell after the message.
    EXPECT_EQ(rig.machine.RowText(0).substr(0, 2 + c.message.size() + 1),
              "> " + c.message + " ");
    EXPECT_EQ(rig.Row(1), "");
    // The message and the empty line each end a row, which takes the cursor from row 1 to row 3.
    EXPECT_EQ(rig.con.screen().CursorRow(), 3);
    EXPECT_EQ(rig.con.screen().CursorColumn(), 1);
  }
}

TEST(ReportFileErrorTest, SpaceRunningOutIsDisketteFull) {
  testing::ConsoleRig rig;
  TextFile file(rig.machine);
  rig.faults.LimitSpace(10);
  TrapFileErrors(file, true);
  file.Assign("A.SPC");
  file.OpenForWriting();
  file.WriteLine("300 ; Line Speed (Baud Rate) to be used?");
  EXPECT_TRUE(FileStatusOk(file));  // The text is only buffered so far.
  // Closing writes out the buffered text, so the shortage shows only here. A writer has to check
  // the status after Close, not just after the last write.
  file.Close();
  EXPECT_FALSE(FileStatusOk(file));
  EXPECT_FALSE(ReportFileError(rig.con.output(), file));
  EXPECT_EQ(rig.keys.teletype(), "Diskette full \r\n\r\n");
}

TEST(ReportFileErrorTest, AcceptableStatusWritesNothing) {
  testing::ConsoleRig rig;
  TextFile file(rig.machine);
  TrapFileErrors(file, true);
  EXPECT_TRUE(ReportFileError(rig.con.output(), file));
  rig.faults.FailAt(pc::FileOp::kOpen, 1, pc::FileError::kOperation);
  file.Assign("A.SPC");
  file.OpenForReading();
  EXPECT_EQ(file.status(), kOperationError);
  // The open failed, yet this status counts as acceptable. A true result therefore does not prove
  // that the file is open.
  EXPECT_TRUE(ReportFileError(rig.con.output(), file));
  EXPECT_EQ(rig.keys.teletype(), "");
}

}  // namespace
}  // namespace console
