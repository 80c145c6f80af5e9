#include "console/text_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "console/testing/console_rig.h"

namespace console {
namespace {

using Bytes = pc::MemFileSystem::Bytes;

class TextFileTest : public ::testing::Test {
 protected:
  // Opens name for reading on file_, with the status cleared first.
  void OpenToRead(const std::string& name) {
    // The status is cleared first because a failure kept from an earlier step would hide the one
    // this open may record, and would make the reads stand still.
    TrapFileErrors(file_, true);
    file_.Assign(name);
    file_.OpenForReading();
  }
  void OpenToWrite(const std::string& name) {
    TrapFileErrors(file_, true);
    file_.Assign(name);
    file_.OpenForWriting();
  }
  // Reads the rest of the file as the readers do, and returns the
  // characters of each line followed by "|" for its end.
  std::string ReadAll() {
    // A last line without a line end still gets its "|", since AtEndOfLine is true at the end of
    // the data: "ab\r\ncd" gives "ab|cd|". The reading must succeed throughout: after a failure
    // both tests repeat their last answer, so a remembered false would keep the loops running.
    std::string seen;
    while (!file_.AtEndOfFile()) {
      while (!file_.AtEndOfLine()) seen.push_back(file_.ReadChar());
      seen.push_back('|');
      file_.SkipLine();
    }
    return seen;
  }

  // The channel holds a reference to the rig's machine, so the rig is declared first: it is built
  // before the channel and destroyed after it.
  testing::ConsoleRig rig_;
  TextFile file_{rig_.machine};
};

TEST_F(TextFileTest, WrittenFileEndsWithOneEndOfFileByte) {
  OpenToWrite("A.SPC");
  file_.Write("300 ; Line");
  file_.WriteLineEnd();
  file_.Write('N');
  file_.WriteDecimal(-12);
  file_.WriteLine(" x");
  EXPECT_TRUE(file_.isOpen());
  file_.Close();
  EXPECT_EQ(file_.status(), kNoError);
  EXPECT_FALSE(file_.isOpen());
  // The 1Ah comes from Close and follows the last line end directly. "N", "-12" and " x" join
  // without blanks because WriteDecimal does not pad.
  EXPECT_EQ(rig_.files.GetText("A.SPC"), "300 ; Line\r\nN-12 x\r\n\x1A");
}

TEST_F(TextFileTest, CreateEmptiesAnOldFileAndEmptyWriteLeavesOnlyTheMark) {
  rig_.files.Put("OLD", "old data\r\n");
  OpenToWrite("OLD");
  file_.Close();
  EXPECT_EQ(rig_.files.Get("OLD"), Bytes{0x1A});
  OpenToRead("OLD");
  EXPECT_TRUE(file_.AtEndOfFile());  // An existing empty file.
}

TEST_F(TextFileTest, ReadsLinesEndedByCarriageReturnAndStopsAtEndOfFileByte) {
  struct Case {
    std::string data;
    std::string lines;
    int lineAtEnd;  // The number of the line that the reading ends in.
    bool bareLineFeed;
  } cases[] = {
      {"ab\r\ncd\r\n", "ab|cd|", 3, false},
      {"ab\r\ncd", "ab|cd|", 2, false},  // The last line has no line end.
      {"ab\rcd\r\r\n", "ab|cd||", 4,
       false},  // A carriage return alone ends a line.
      // A lone line feed is data, but ends a line as an editor counts them.
      {"a\nb\r\n\n", "a\nb|\n|", 4, true},
      {"a\nb\r\nc\rd\n\re", "a\nb|c|d\n|e|", 6, true},
      {"ab\r\n\x1A"
       "cd\r\n",
       "ab|", 2, false},  // Nothing after 1Ah is read.
      {"ab\x1A\r\n", "ab|", 1, false},
      {"", "", 1, false},
      {"\x1A", "", 1, false},
      {"\r\n", "|", 2, false},
  };
  for (const Case& c : cases) {
    rig_.files.Put("IN", c.data);
    OpenToRead("IN");
    EXPECT_EQ(ReadAll(), c.lines) << c.data;
    EXPECT_EQ(file_.status(), kNoError);
    EXPECT_EQ(file_.line(), c.lineAtEnd) << c.data;
    EXPECT_EQ(file_.sawBareLineFeed(), c.bareLineFeed) << c.data;
    file_.Close();
  }
}

TEST_F(TextFileTest, CurrentCharReadCharAndLineEnds) {
  rig_.files.Put("IN", "N *\r\nY");
  OpenToRead("IN");
  EXPECT_FALSE(file_.AtEndOfLine());
  EXPECT_EQ(file_.CurrentChar(), 'N');
  EXPECT_EQ(file_.CurrentChar(), 'N');  // Does not move.
  EXPECT_EQ(file_.ReadChar(), 'N');
  EXPECT_EQ(file_.ReadChar(), ' ');
  EXPECT_EQ(file_.ReadChar(), '*');
  EXPECT_TRUE(file_.AtEndOfLine());
  EXPECT_FALSE(file_.AtEndOfFile());
  EXPECT_EQ(file_.CurrentChar(), ' ');  // A blank at the end of a line,
  EXPECT_EQ(file_.ReadChar(), ' ');     // and then past the line end.
  EXPECT_EQ(file_.CurrentChar(), 'Y');
  EXPECT_EQ(file_.ReadChar(), 'Y');
  EXPECT_TRUE(file_.AtEndOfFile());
  EXPECT_TRUE(file_.AtEndOfLine());
  EXPECT_EQ(file_.ReadChar(), ' ');
  file_.SkipLine();
  EXPECT_TRUE(file_.AtEndOfFile());
  EXPECT_EQ(file_.status(), kNoError);
}

TEST_F(TextFileTest, LineEndAcrossTheReadBufferBoundary) {
  // The carriage return is the last of the first 512 bytes, and its line
  // feed is the first of the next 512.
  std::string data(511, 'x');
  data += "\r\nnext\r\n";
  rig_.files.Put("BIG", data);
  OpenToRead("BIG");
  // The 511 characters and the carriage return fill the 512-byte buffer, so more of the file must
  // be read to find the line feed. If it were not passed over as part of the line end, it would
  // show up as the first character of the second line.
  EXPECT_EQ(ReadAll(), std::string(511, 'x') + "|next|");
}

TEST_F(TextFileTest, ALineBeyondTheLongestFailsAsLineTooLong) {
  const std::string longest(kLongestLine, 'x');
  rig_.files.Put("IN", "a\r\n" + longest + "\r\nb\r\n" + longest + "yz\r\nc");
  OpenToRead("IN");
  file_.SkipLine();
  file_.SkipLine();  // A line of kLongestLine characters is read whole.
  EXPECT_EQ(file_.status(), kNoError);
  EXPECT_EQ(file_.ReadChar(), 'b');
  file_.SkipLine();
  file_.SkipLine();
  EXPECT_EQ(file_.status(), kLineTooLong);
  EXPECT_EQ(file_.lineStart(), 4);
  // Nothing moves any more, so "z" and the lines after it are never seen.
  EXPECT_EQ(file_.ReadChar(), ' ');
  file_.SkipLine();
  EXPECT_EQ(file_.line(), 4);
}

// The limit is exact. A line of kLongestLine characters is read whole, and
// one more character is too long, whether the line is read character by
// character or skipped, and whatever line it follows.
TEST_F(TextFileTest, OneCharacterBeyondTheLongestLineIsTooLong) {
  for (int length : {kLongestLine, kLongestLine + 1}) {
    const bool tooLong = length > kLongestLine;
    for (const std::string before : {"", "a\r\n"}) {
      rig_.files.Put("IN", before + std::string(length, 'x') + "\r\nnext");
      for (bool byChar : {true, false}) {
        const std::string what = std::to_string(length) + " characters" +
                                 (before.empty() ? "" : " on line 2") +
                                 (byChar ? ", read" : ", skipped");
        OpenToRead("IN");
        if (!before.empty()) file_.SkipLine();
        int read = 0;
        if (byChar) {
          while (file_.status() == kNoError && !file_.AtEndOfLine()) {
            file_.ReadChar();
            ++read;
          }
          file_.ReadChar();
        } else {
          file_.SkipLine();
        }
        if (tooLong) {
          EXPECT_EQ(file_.status(), kLineTooLong) << what;
          EXPECT_EQ(file_.lineStart(), before.empty() ? 1 : 2) << what;
          // When the line is read by character, the character beyond the
          // limit is the last one taken.
          if (byChar) {
            EXPECT_EQ(read, kLongestLine + 1) << what;
          }
        } else {
          EXPECT_EQ(file_.status(), kNoError) << what;
          if (byChar) {
            EXPECT_EQ(read, kLongestLine) << what;
          }
          EXPECT_EQ(file_.ReadChar(), 'n') << what;
        }
        file_.Close();
      }
    }
  }
}

TEST_F(TextFileTest, LineTooLongEndsEachWayOfReadingALine) {
  // Line feeds without carriage returns are characters of the line, but
  // they end lines as an editor counts them.
  rig_.files.Put("LF", "0\r\n" + std::string(kLongestLine + 5, '\n'));
  OpenToRead("LF");
  file_.SkipLine();
  file_.SkipLine();
  EXPECT_EQ(file_.status(), kLineTooLong);
  EXPECT_EQ(file_.line(), 2 + kLongestLine + 1);
  EXPECT_EQ(file_.lineStart(), 2);

  // The integer read stops while it passes blanks.
  rig_.files.Put("BLANKS", std::string(kLongestLine + 5, ' ') + "7\r\n");
  OpenToRead("BLANKS");
  // 99 is a marker: the read fails among the blanks, before it gets to the 7, and must leave the
  // caller's variable alone.
  int16_t value = 99;
  EXPECT_FALSE(file_.ReadInteger(value));
  EXPECT_EQ(file_.status(), kLineTooLong);
  EXPECT_EQ(value, 99);

  // Read character by character, the character beyond the longest line is
  // the last one read.
  rig_.files.Put("CHARS", std::string(kLongestLine + 5, 'x'));
  OpenToRead("CHARS");
  // The loop needs no end test of its own, as the failed status turns the next ReadChar into a
  // blank. The count is one over the limit because the 65537th character is still handed out by
  // the call that sets the status.
  int read = 0;
  while (file_.ReadChar() == 'x') ++read;
  EXPECT_EQ(read, kLongestLine + 1);
  EXPECT_EQ(file_.status(), kLineTooLong);
  EXPECT_EQ(file_.lineStart(), 1);
}

TEST_F(TextFileTest, SkipLineReadsAsCharacterByCharacter) {
  // SkipLine passes the text of a line at once. What it leaves must be what
  // reading the line character by character leaves.
  const std::string longest(kLongestLine, 'x');
  const std::string texts[] = {
      "ab\r\ncd\r\n",
      "a\nb\n\r\n\nc\r\r\nd",
      std::string(1000, 'x') + "\r\n" + std::string(700, 'y') + "\nz\r\nw",
      std::string(511, 'x') + "\r\nnext\r\n" + std::string(600, '\n'),
      std::string(600, 'x') + "\x1a\r\nnot read",
      "0\r\n" + longest + "\r\n" + longest + "\n\r\n" + longest + "yz\r\nc",
      "\r\n\n" + std::string(kLongestLine + 3, '\n'),
  };
  for (const std::string& text : texts) {
    rig_.files.Put("IN", text);
    // Both channels read the same stored file, each with its own position, buffer and counters, so
    // any difference comes from the way of reading.
    TextFile byChar(rig_.machine);
    for (TextFile* f : {&file_, &byChar}) {
      TrapFileErrors(*f, true);
      f->Assign("IN");
      f->OpenForReading();
    }
    // Some texts hold far more than 65536 characters, so a failure message shows just the first
    // twelve.
    const std::string what = text.substr(0, 12);
    // The texts have at most five lines, so nine rounds go on past the end of the data or past a
    // failure. There, too, both ways must stay put and agree.
    for (int line = 1; line < 10; ++line) {
      file_.SkipLine();
      // (A failed read leaves the answer of AtEndOfLine as it was.)
      while (byChar.status() == kNoError && !byChar.AtEndOfLine()) {
        byChar.ReadChar();
      }
      // After the loop this passes the line end, which completes what SkipLine does. At the end of
      // the data or after a failure it does not move.
      byChar.ReadChar();
      // A differing status makes the other comparisons meaningless, so this one stops the test.
      ASSERT_EQ(file_.status(), byChar.status()) << what << " line " << line;
      EXPECT_EQ(file_.line(), byChar.line()) << what << " line " << line;
      EXPECT_EQ(file_.lineStart(), byChar.lineStart()) << what;
      EXPECT_EQ(file_.sawBareLineFeed(), byChar.sawBareLineFeed())
          << what << " line " << line;
      // Asking both channels in each round also keeps their remembered answers in step: after a
      // failure AtEndOfFile repeats what it said the round before.
      EXPECT_EQ(file_.AtEndOfFile(), byChar.AtEndOfFile()) << what;
      EXPECT_EQ(file_.CurrentChar(), byChar.CurrentChar()) << what;
    }
    byChar.Close();
    file_.Close();
  }
}

TEST_F(TextFileTest, WrittenDataLongerThanTheBufferReadsBack) {
  OpenToWrite("BIG");
  // The numbers take 10 + 180 + 300 = 490 digits and the line ends 400 bytes, 891 bytes with the
  // 1Ah. That is more than one 512-byte buffer, so both the writing and the reading have to cross
  // a buffer boundary.
  for (int i = 0; i < 200; ++i) {
    file_.WriteDecimal(i);
    file_.WriteLineEnd();
  }
  file_.Close();
  OpenToRead("BIG");
  int lines = 0;
  int16_t v = -1;
  while (!file_.AtEndOfFile()) {
    // ReadInteger stops at the carriage return, so SkipLine is needed to reach the next number.
    // The assertion also guards the loop: after a failed read AtEndOfFile would go on repeating
    // false.
    ASSERT_TRUE(file_.ReadInteger(v));
    EXPECT_EQ(v, lines);
    file_.SkipLine();
    ++lines;
  }
  EXPECT_EQ(lines, 200);
}

TEST_F(TextFileTest, NullDeviceInAnyCaseIsEmptyTakesWritesAndIsNotDeleted) {
  for (std::string name : {"NUL", "nul", "Nul.txt", "dir/NUL.X", "c:nul"}) {
    OpenToWrite(name);
    file_.WriteLine("300 ; Line Speed");
    file_.Close();
    EXPECT_EQ(file_.status(), kNoError) << name;
    OpenToRead(name);
    EXPECT_EQ(file_.status(), kNoError) << name;
    EXPECT_TRUE(file_.AtEndOfFile()) << name;
    EXPECT_TRUE(file_.AtEndOfLine()) << name;
    file_.SkipLine();
    TrapFileErrors(file_, true);
    file_.CloseAndDelete();
    EXPECT_EQ(file_.status(), kNoError) << name;
  }
  EXPECT_TRUE(rig_.files.Names().empty());
  EXPECT_EQ(rig_.faults.calls(pc::FileOp::kOpen), 0);
  // As with DOS, the device is on a drive, which must be ready.
  OpenToRead("a:nul");
  EXPECT_EQ(file_.status(), kDeviceOffline);
}

TEST_F(TextFileTest, OpenFailuresLeaveTheirStatus) {
  rig_.files.AddDirectory("DIR");
  struct Case {
    std::string name;
    FileStatus status;
  } cases[] = {{"MISSING", kFileNotFound},
               {"DIR", kProtectedFile},
               {"", kFileNameError}};
  for (const Case& c : cases) {
    OpenToRead(c.name);
    EXPECT_EQ(file_.status(), c.status) << c.name;
    EXPECT_FALSE(FileStatusOk(file_));
    EXPECT_FALSE(file_.isOpen());
  }
  // The refusal comes at the open. Without it the writer would learn only at the final rename that
  // a directory stands at the name.
  OpenToWrite("DIR");
  EXPECT_EQ(file_.status(), kProtectedFile);
}

TEST_F(TextFileTest, FirstFailureStaysUntilTrapFileErrors) {
  OpenToRead("MISSING");
  ASSERT_EQ(file_.status(), kFileNotFound);
  file_.Write('x');  // Not open, which alone would give status 13.
  file_.ReadChar();
  file_.Close();
  EXPECT_EQ(file_.status(), kFileNotFound);
  EXPECT_TRUE(file_.trapErrors());
  TrapFileErrors(file_, true);
  EXPECT_EQ(file_.status(), kNoError);
  file_.Write('x');
  EXPECT_EQ(file_.status(), kFileNotOpen);
}

TEST_F(TextFileTest, WrongDirectionIsFileNotOpenClosingTwiceIsNothing) {
  rig_.files.Put("IN", "data\r\n");
  OpenToRead("IN");
  file_.Write("x");
  EXPECT_EQ(file_.status(), kFileNotOpen);
  TrapFileErrors(file_, true);
  file_.Close();
  file_.Close();
  EXPECT_EQ(file_.status(), kNoError);
  EXPECT_EQ(rig_.files.GetText("IN"), "data\r\n");
  OpenToWrite("OUT");
  // A mere question about the end of the file counts as reading, so on a channel open for writing
  // it records a failure.
  file_.AtEndOfFile();
  EXPECT_EQ(file_.status(), kFileNotOpen);
}

TEST_F(TextFileTest, WhileStatusIsSetReadsStandStillAndTestsRepeat) {
  rig_.files.Put("IN", "12 1-2 34\r\nnext\r\n");
  OpenToRead("IN");
  int16_t v = 0;
  ASSERT_TRUE(file_.ReadInteger(v));
  EXPECT_EQ(v, 12);
  EXPECT_FALSE(file_.AtEndOfLine());
  EXPECT_FALSE(file_.AtEndOfFile());
  EXPECT_FALSE(file_.ReadInteger(v));  // "1-2" does not convert.
  EXPECT_EQ(v, 12);
  EXPECT_EQ(file_.status(), kDataFormatError);
  for (int i = 0; i < 3; ++i) {
    file_.SkipLine();
    EXPECT_EQ(file_.ReadChar(), ' ');
    EXPECT_EQ(file_.CurrentChar(), ' ');
    EXPECT_FALSE(file_.AtEndOfLine());
    EXPECT_FALSE(file_.AtEndOfFile());
    EXPECT_FALSE(file_.ReadInteger(v));
  }
  // Once the status is cleared, the reading goes on right after what the
  // failed read took.
  TrapFileErrors(file_, true);
  ASSERT_TRUE(file_.ReadInteger(v));
  EXPECT_EQ(v, 34);
  EXPECT_TRUE(file_.AtEndOfLine());
  file_.SkipLine();
  EXPECT_EQ(file_.ReadChar(), 'n');
}

TEST_F(TextFileTest, TestsBeforeAnyAnswerGiveTrue) {
  OpenToRead("MISSING");
  // Although the open failed, the answer is true, so a loop that reads until the end of the file
  // stops at once.
  EXPECT_TRUE(file_.AtEndOfFile());
  EXPECT_TRUE(file_.AtEndOfLine());
}

TEST_F(TextFileTest, CloseAndDeleteRemovesRegularFilesOnly) {
  OpenToWrite("GONE");
  file_.WriteLine("x");
  TrapFileErrors(file_, true);
  // The channel is still open for writing, so its close first installs the new file as GONE, which
  // is then deleted. Neither name may remain.
  file_.CloseAndDelete();
  EXPECT_EQ(file_.status(), kNoError);
  EXPECT_FALSE(rig_.files.Exists("GONE"));

  rig_.files.AddDirectory("DIR");
  TrapFileErrors(file_, true);
  file_.Assign("DIR");
  file_.CloseAndDelete();
  EXPECT_EQ(file_.status(), kProtectedFile);
  EXPECT_FALSE(FileStatusOk(file_));

  TrapFileErrors(file_, true);
  file_.Assign("MISSING");
  file_.CloseAndDelete();
  EXPECT_EQ(file_.status(), kFileNotFound);
}

TEST_F(TextFileTest, AssigningANewNameClosesTheOpenFile) {
  OpenToWrite("FIRST");
  file_.WriteLine("1");
  file_.Assign("SECOND");
  EXPECT_FALSE(file_.isOpen());
  EXPECT_EQ(file_.name(), "SECOND");
  // The close inside Assign is a full one: the line is written, the 1Ah added and the file
  // installed under the old name before the new name takes over.
  EXPECT_EQ(rig_.files.GetText("FIRST"), "1\r\n\x1A");
}

TEST_F(TextFileTest, DestroyingAnOpenChannelFreesItsHandle) {
  {
    // The inner block ends the channel's life while the rig lives on, so the handle count can be
    // read after the destructor has run.
    TextFile scratch(rig_.machine);
    scratch.Assign("T");
    scratch.OpenForWriting();
    EXPECT_EQ(rig_.machine.dos().open_files(), 1);
  }
  EXPECT_EQ(rig_.machine.dos().open_files(), 0);
}

// --- Failures planted in the file layer ------------------------------------

TEST_F(TextFileTest, DiskFullShowsAtTheCloseAtTheLatest) {
  rig_.faults.LimitSpace(4);
  TrapFileErrors(file_, true);
  file_.Assign("FULL");
  file_.OpenForWriting(TextFile::Replace::kByInstall);
  file_.WriteLine("300 ; Line Speed");
  EXPECT_TRUE(FileStatusOk(file_));  // The line is still in the buffer.
  file_.Close();
  EXPECT_EQ(file_.status(), kDeviceFull);
  EXPECT_FALSE(file_.isOpen());
  // The new file holds what fitted.
  EXPECT_EQ(rig_.files.GetText(file_.newFileName()), "300 ");
  file_.Install();
  EXPECT_EQ(rig_.files.Names(), std::vector<std::string>{});
}

TEST_F(TextFileTest, DiskFullWhenTheBufferFillsStopsFurtherWrites) {
  rig_.faults.LimitSpace(100);
  TrapFileErrors(file_, true);
  file_.Assign("FULL");
  file_.OpenForWriting(TextFile::Replace::kByInstall);
  // Each line takes 12 bytes, so the 512-byte buffer fills during the 43rd line (42 lines make
  // 504). That flush meets the 100-byte limit, and the lines after it do nothing.
  for (int i = 0; i < 100; ++i) file_.WriteLine("0123456789");
  EXPECT_EQ(file_.status(), kDeviceFull);
  // The count is taken after the failure. It must stay the same through another line and the
  // close, so neither leftover buffer bytes nor the 1Ah are tried again.
  int writes = rig_.faults.calls(pc::FileOp::kWrite);
  file_.WriteLine("more");
  file_.Close();
  EXPECT_EQ(rig_.faults.calls(pc::FileOp::kWrite), writes);
  EXPECT_EQ(file_.status(), kDeviceFull);
  EXPECT_EQ(rig_.files.Get(file_.newFileName()).size(), 100u);
}

// --- Replacing a file whole -------------------------------------------------

TEST_F(TextFileTest, TheOldFileStaysUntilTheNewOneIsCompleteAtTheClose) {
  rig_.files.Put("OLD", "old data\r\n");
  OpenToWrite("OLD");
  // More than the buffer holds.
  for (int i = 0; i < 100; ++i) file_.WriteLine("0123456789");
  EXPECT_EQ(rig_.files.GetText("OLD"), "old data\r\n");
  file_.Close();
  EXPECT_EQ(file_.status(), kNoError);
  std::string whole;
  for (int i = 0; i < 100; ++i) whole += "0123456789\r\n";
  EXPECT_EQ(rig_.files.GetText("OLD"), whole + "\x1A");
  EXPECT_EQ(rig_.files.Names(), std::vector<std::string>{"OLD"});
  // Opening for reading closes the writing first, which installs the file.
  OpenToWrite("OLD");
  file_.WriteLine("again");
  file_.OpenForReading();
  EXPECT_EQ(ReadAll(), "again|");
  EXPECT_EQ(rig_.files.Names(), std::vector<std::string>{"OLD"});
}

TEST_F(TextFileTest, AFailedWriteKeepsTheOldFileAndLeavesNoNewOne) {
  struct Case {
    const char* what;
    pc::FileOp op;  // Fails at its first call, unless space is limited.
    pc::FileError error;
    int space = -1;
  } cases[] = {
      {"no space", pc::FileOp::kWrite, pc::FileError::kNone, 5},
      {"creation", pc::FileOp::kOpen, pc::FileError::kDeviceFull},
      {"write", pc::FileOp::kWrite, pc::FileError::kHardData},
      {"commit", pc::FileOp::kCommit, pc::FileError::kDeviceFull},
      {"close", pc::FileOp::kClose, pc::FileError::kHardData},
      {"rename", pc::FileOp::kRename, pc::FileError::kProtected},
  };
  for (const Case& c : cases) {
    testing::ConsoleRig rig;
    rig.files.Put("OLD", "old data\r\n");
    if (c.space >= 0) {
      rig.faults.LimitSpace(static_cast<size_t>(c.space));
    } else {
      rig.faults.FailAt(c.op, 1, c.error);
    }
    TextFile out(rig.machine);
    TrapFileErrors(out, true);
    out.Assign("OLD");
    out.OpenForWriting();
    out.WriteLine("new data");
    out.Close();
    EXPECT_FALSE(FileStatusOk(out)) << c.what;
    EXPECT_TRUE(rig.faults.fault_hit()) << c.what;
    EXPECT_EQ(rig.files.GetText("OLD"), "old data\r\n") << c.what;
    EXPECT_EQ(rig.files.Names(), std::vector<std::string>{"OLD"}) << c.what;
    EXPECT_FALSE(out.hasNewFile()) << c.what;
    EXPECT_EQ(rig.machine.dos().open_files(), 0) << c.what;
  }
}

TEST_F(TextFileTest, ACheckedFileIsReadBackFromItselfThenInstalled) {
  rig_.files.Put("OLD", "old\r\n");
  TrapFileErrors(file_, true);
  file_.Assign("OLD");
  file_.OpenForWriting(TextFile::Replace::kByInstall);
  file_.WriteLine("mine");
  file_.Close();
  // Another writer puts its file at the name in the meantime, but the check
  // still reads what this channel wrote.
  rig_.files.Put("OLD", "theirs\r\n");
  file_.OpenForReading();
  EXPECT_EQ(ReadAll(), "mine|");
  file_.Close();
  // Closing a channel that was reading the new file does not install it; it still waits under its
  // own name.
  EXPECT_EQ(rig_.files.GetText("OLD"), "theirs\r\n");
  file_.Install();
  EXPECT_EQ(file_.status(), kNoError);
  EXPECT_EQ(rig_.files.GetText("OLD"), "mine\r\n\x1A");
  EXPECT_EQ(rig_.files.Names(), std::vector<std::string>{"OLD"});
  // Afterwards the name is read again.
  file_.OpenForReading();
  EXPECT_EQ(ReadAll(), "mine|");
}

TEST_F(TextFileTest, AnAbandonedNewFileIsRemovedAndTheOldOneKept) {
  const std::pair<const char*, std::function<void(TextFile&)>> ways[] = {
      {"Discard", [](TextFile& f) { f.Discard(); }},
      {"Assign", [](TextFile& f) { f.Assign("OTHER"); }},
      {"OpenForWriting again",
       [](TextFile& f) {
         f.OpenForWriting(TextFile::Replace::kByInstall);
         f.Discard();
       }},
      {"Install after a failure",
       [](TextFile& f) {
         f.Write('x');  // Not open for writing, so the status is 13.
         f.Install();
       }},
      {"destruction", [](TextFile&) {}},
  };
  for (const auto& [what, abandon] : ways) {
    testing::ConsoleRig rig;
    rig.files.Put("OLD", "old\r\n");
    {
      TextFile out(rig.machine);
      TrapFileErrors(out, true);
      out.Assign("OLD");
      out.OpenForWriting(TextFile::Replace::kByInstall);
      out.WriteLine("new");
      out.Close();
      ASSERT_TRUE(out.hasNewFile()) << what;
      abandon(out);
    }
    EXPECT_EQ(rig.files.GetText("OLD"), "old\r\n") << what;
    EXPECT_EQ(rig.files.Names(), std::vector<std::string>{"OLD"}) << what;
  }
}

TEST_F(TextFileTest, OnlyAnEmptyFileOrALoneEndOfFileByteHoldsNoData) {
  const std::pair<std::string, bool> cases[] = {
      {"", false},
      {"\x1A", false},
      {"\x1A\x1A", true},
      {"\x1A" + std::string(100000, 'd'), true},
      {"\r\n", true},
      {"data\r\n\x1A", true},
      // One byte that is not the end-of-file byte is data.
      {"X", true},
      {"\r", true},
      {"\n", true},
      {std::string(1, '\0'), true},
  };
  for (const auto& [data, holds] : cases) {
    rig_.files.Put("F", data);
    OpenToRead("F");
    EXPECT_EQ(file_.HoldsData(), holds)
        << ::testing::PrintToString(data.substr(0, 4)) << ", " << data.size()
        << " bytes";
    EXPECT_EQ(file_.status(), kNoError);
  }
  OpenToRead("NUL");
  EXPECT_FALSE(file_.HoldsData());
}

TEST_F(TextFileTest, EachPlantedFaultBecomesTheStatus) {
  struct Case {
    pc::FileOp op;
    pc::FileError error;
  } cases[] = {
      {pc::FileOp::kOpen, pc::FileError::kInUse},
      {pc::FileOp::kWrite, pc::FileError::kHardData},
      {pc::FileOp::kCommit, pc::FileError::kDeviceFull},
      {pc::FileOp::kClose, pc::FileError::kFileSystem},
  };
  for (const Case& c : cases) {
    testing::ConsoleRig rig;
    TextFile out(rig.machine);
    // The fault is planted before the open because one case strikes there. The four bytes of the
    // line stay in the buffer, so the other faults come up during the close.
    rig.faults.FailAt(c.op, 1, c.error);
    TrapFileErrors(out, true);
    out.Assign("OUT");
    out.OpenForWriting();
    out.WriteLine("x");
    out.Close();
    EXPECT_EQ(out.status(), static_cast<FileStatus>(c.error));
    EXPECT_TRUE(rig.faults.fault_hit());
    // The handle must be given back even when the close operation itself is the one that reports
    // the failure.
    EXPECT_EQ(rig.machine.dos().open_files(), 0);
  }
}

TEST_F(TextFileTest, ReadFaultFreezesTheReader) {
  rig_.files.Put("IN", "abc\r\n");
  rig_.faults.FailAt(pc::FileOp::kRead, 1, pc::FileError::kHardData);
  OpenToRead("IN");
  EXPECT_TRUE(file_.AtEndOfFile());  // The last answer, since none was given.
  EXPECT_EQ(file_.status(), kHardDataError);
  EXPECT_EQ(file_.ReadChar(), ' ');
}

TEST_F(TextFileTest, DeleteFaultLeavesTheFileAndAStatus) {
  rig_.files.Put("KEEP", "x");
  rig_.faults.FailAt(pc::FileOp::kDelete, 1, pc::FileError::kProtected);
  TrapFileErrors(file_, true);
  file_.Assign("KEEP");
  // The channel is closed already, so its close does nothing and the planted fault meets the
  // deletion itself.
  file_.CloseAndDelete();
  EXPECT_EQ(file_.status(), kProtectedFile);
  EXPECT_TRUE(rig_.files.Exists("KEEP"));
}

TEST_F(TextFileTest, OperationErrorCountsAsSuccessAndGivesWayToARealFailure) {
  rig_.faults.FailAt(pc::FileOp::kOpen, 1, pc::FileError::kOperation);
  OpenToWrite("OUT");
  EXPECT_EQ(file_.status(), kOperationError);
  EXPECT_TRUE(FileStatusOk(file_));
  file_.Write('x');  // Not open: the real failure replaces status 3.
  EXPECT_EQ(file_.status(), kFileNotOpen);
}

}  // namespace
}  // namespace console
