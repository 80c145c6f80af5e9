#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "setup/spec_files.h"
#include "setup/testing/setup_rig.h"

namespace setup {
namespace {

using testing::DefaultFile;
using testing::Join;
using testing::kDefaultLines;
using testing::LinesWith;

const std::string kSavePrompt =
    "To save specification values enter filename (or press Enter to return"
    "\r\nto Function Selection Menu): ";
const std::string kErase =
    "An old file by that name exists. Erase the old file? (Y/N) [N]: ";
const std::string kLose = "Okay to lose changes? (Y=Yes N=No) [N]: ";
const std::string kDisketteFull = "\r\nDiskette full \r\n\r\n";

// Runs the edit flow with every question fixed except the save file name,
// so that only the save loop talks to the user. The values are the
// defaults, with the line feed answered.
class SaveTest : public ::testing::Test {
 protected:
  // The lines hold the file names and the replies to the questions together, in the order they are
  // asked for. One line too many leaves the script unfinished and fails the check below. The
  // ASSERT ends only this helper, not the test that called it.
  void Save(const std::vector<std::string>& lines, bool changes = false) {
    rig().state();
    rig().Answer(lines);
    pc::RunResult run = rig().Run([&] {
      rig().edit().ResetToDefaults();
      SetupState& s = rig().state();
      // Lines count from 1 and the loop stops before kValueCount, so the last line, the file name,
      // is still asked.
      for (int line = 1; line < kValueCount; ++line) s.askFlags[line] = false;
      s.values.autoLineFeed = 'N';
      if (changes) s.answers.NoteChange();
      rig().edit().EditSpecification();
    });
    ASSERT_TRUE(run.completed) << run.reason;
    EXPECT_TRUE(rig().keys.script_done());
    EXPECT_FALSE(rig().state().SpecOut.isOpen());
  }
  // Returns what the save loop wrote: everything after the last line of the
  // questionnaire.
  std::string SaveTalk() {
    // The instruction line, its blank line, the blank line after the
    // (skipped) questions, and the first line end of the save dialogue.
    const std::string before =
        "Answer each question or press Enter to accept the default.\r\n"
        "\r\n\r\n\r\n";
    const std::string& t = rig().transcript();
    size_t at = t.find(before);
    // Without the expected opening the whole transcript comes back, so a failed comparison shows
    // what was printed instead.
    return at == std::string::npos ? t : t.substr(at + before.size());
  }
  // Returns the default file with every line fixed except the file name.
  std::string FixedFile() {
    std::vector<std::string> lines = kDefaultLines;
    // Index i holds line i + 1. The last line keeps its " ; " because Save leaves the file name
    // asked.
    for (int i = 0; i < kValueCount - 1; ++i) {
      // Only the first match is the marker: a line such as "N ; Null Suppress?" turns into "N *
      // Null Suppress?". A line without one would make replace throw, since find then gives npos.
      lines[i].replace(lines[i].find(" ; "), 3, " * ");
    }
    return Join(lines) + "\r\n\r\n\x1a";
  }

  // Ask for the rig anew after Fresh(), which destroys the machine that an earlier reference
  // points to.
  testing::SetupRig& rig() { return *rig_; }
  // Makes a new machine and files, for one more case in the same test.
  void Fresh() { rig_ = std::make_unique<testing::SetupRig>(); }

  std::unique_ptr<testing::SetupRig> rig_ =
      std::make_unique<testing::SetupRig>();
};

TEST_F(SaveTest, ANewFileIsWrittenWithoutAQuestion) {
  Save({"NEW.SPC"});
  EXPECT_EQ(SaveTalk(), kSavePrompt + "NEW.SPC\r\n");
  EXPECT_EQ(rig().files.GetText("NEW.SPC"), FixedFile());
}

TEST_F(SaveTest, OnlyAFileWithoutDataIsOverwrittenWithoutAQuestion) {
  const struct {
    const char* what;
    std::string old;
    bool asks;
  } cases[] = {
      {"empty", "", false},
      {"a lone end-of-file byte", "\x1a", false},
      {"data after the end-of-file byte", "\x1a" + std::string(100 * 1024, 'd'),
       true},
      {"two end-of-file bytes", "\x1a\x1a", true},
      {"one byte", "X", true},
      {"a lone carriage return", "\r", true},
      {"data", "old\r\n", true},
  };
  for (const auto& c : cases) {
    // N keeps the old file byte for byte, and Y (or no question) replaces
    // it.
    for (const char* answer : {"N", "Y"}) {
      if (!c.asks && answer[0] == 'N') continue;
      Fresh();
      rig().files.Put("OLD.SPC", c.old);
      if (!c.asks) {
        Save({"OLD.SPC"});
      } else if (answer[0] == 'N') {
        Save({"OLD.SPC", "N", ""});
      } else {
        Save({"OLD.SPC", "Y"});
      }
      const std::string talk = kSavePrompt + "OLD.SPC\r\n" +
                               (c.asks ? kErase + answer + "\r\n" : "") +
                               (answer[0] == 'N' ? kSavePrompt + "\r\n" : "");
      EXPECT_EQ(SaveTalk(), talk) << c.what << ", " << answer;
      EXPECT_EQ(rig().files.GetText("OLD.SPC"),
                answer[0] == 'N' ? c.old : FixedFile())
          << c.what << ", " << answer;
      EXPECT_EQ(rig().files.Names(), std::vector<std::string>{"OLD.SPC"})
          << c.what << ", " << answer;
    }
  }
}

TEST_F(SaveTest, AnExistingFileWithDataIsErasedOnlyAfterYes) {
  rig().files.Put("OLD.SPC", "old\r\n");
  // Three rounds with one name: N refuses, Enter takes the default N, and "maybe" brings the hint
  // and the question again before the small y is accepted.
  Save({"OLD.SPC", "N", "OLD.SPC", "", "OLD.SPC", "maybe", "y"});
  EXPECT_EQ(SaveTalk(),
            kSavePrompt + "OLD.SPC\r\n" + kErase + "N\r\n" +     //
                kSavePrompt + "OLD.SPC\r\n" + kErase + "\r\n" +  //
                kSavePrompt + "OLD.SPC\r\n" + kErase + "maybe\r\n" +
                "Please answer 'Y' (for YES) or 'N' (for NO).\r\n" + kErase +
                "y\r\n");
  EXPECT_EQ(rig().files.GetText("OLD.SPC"), FixedFile());
}

TEST_F(SaveTest, AFileThatCannotBeLookedAtOrCreatedIsReported) {
  rig().files.AddDirectory("DIR");
  // The opens are: DIR looked at, NEW.SPC looked at, then NEW.SPC created
  // (which fails).
  rig().faults.FailAt(pc::FileOp::kOpen, 3, pc::FileError::kBadName);
  // Open 1 is DIR, open 2 finds no NEW.SPC, and open 3, its creation, fails. The second NEW.SPC
  // goes through because the fault strikes once.
  Save({"DIR", "NEW.SPC", "NEW.SPC"});
  // MayWrite reports DIR straight after the echoed name, while OpenFileForWriting puts a line end
  // before its own report.
  EXPECT_EQ(SaveTalk(), kSavePrompt + "DIR\r\nFILE ERROR \r\n\r\n" +
                            kSavePrompt + "NEW.SPC\r\n" +
                            "\r\nNot a valid filename \r\n\r\n" + kSavePrompt +
                            "NEW.SPC\r\n");
  EXPECT_EQ(rig().files.GetText("NEW.SPC"), FixedFile());
}

TEST_F(SaveTest, AnUnreadableOldFileIsNeverTakenForAnEmptyOne) {
  rig().files.Put("OLD.SPC", "old\r\n");
  // Read 1 is HoldsData looking into the old file. MayWrite checks the status before the answer,
  // so the name is refused without the erase question.
  rig().faults.FailAt(pc::FileOp::kRead, 1, pc::FileError::kHardData);
  Save({"OLD.SPC", ""});
  EXPECT_EQ(SaveTalk(), kSavePrompt + "OLD.SPC\r\nFILE ERROR \r\n\r\n" +
                            kSavePrompt + "\r\n");
  EXPECT_EQ(rig().files.GetText("OLD.SPC"), "old\r\n");
}

TEST_F(SaveTest, EnterGivesUpAtOnceWithoutChanges) {
  Save({""});
  EXPECT_EQ(SaveTalk(), kSavePrompt + "\r\n");
  EXPECT_EQ(rig().files.Names(), std::vector<std::string>{});
}

TEST_F(SaveTest, EnterAfterChangesAsksWhetherToLoseThem) {
  // Each empty name is followed by a reply: N, then Enter for the default N, then Y. Only the Y
  // ends the loop.
  Save({"", "N", "", "", "", "Y"}, /*changes=*/true);
  EXPECT_EQ(SaveTalk(), kSavePrompt + "\r\n" + kLose + "N\r\n" +     //
                            kSavePrompt + "\r\n" + kLose + "\r\n" +  //
                            kSavePrompt + "\r\n" + kLose + "Y\r\n");
  EXPECT_EQ(rig().files.Names(), std::vector<std::string>{});
}

// The changes of the key definition editor are changes of the
// specification. After a definition is added or deleted in the menu,
// giving up the save asks first; a visit to the menu that changes nothing
// does not.
TEST_F(SaveTest, KeyDefinitionsAddedOrDeletedAreChangesToLose) {
  struct Case {
    const char* name;
    std::function<void(testing::SetupRig&)> menu;  // The input to the menu.
    bool asks;
  } cases[] = {
      {"Add",
       [](testing::SetupRig& r) {
         r.Answer({"a"});
         r.keys.Key(pc::key::F(1)).Type("Z").Key(pc::key::kPadPlus);
         r.Answer({""});
       },
       true},
      {"Delete",
       [](testing::SetupRig& r) {
         r.Answer({"d"});
         r.keys.Key(pc::key::F(2));
         r.Answer({"y", ""});
       },
       true},
      {"AddCancelled",
       [](testing::SetupRig& r) {
         r.Answer({"a"});
         r.keys.Type("c");
         r.Answer({""});
       },
       false},
      {"DeleteWithoutADefinition",
       [](testing::SetupRig& r) {
         r.Answer({"d"});
         r.keys.Key(pc::key::F(3));
         r.Answer({""});
       },
       false},
      {"QuitAtOnce", [](testing::SetupRig&) {}, false},
  };
  for (const Case& c : cases) {
    Fresh();
    rig().state();
    rig().Answer({"y"});  // Modify the key definitions.
    c.menu(rig());
    rig().Answer({"q", ""});  // Quit the menu, then Enter at the save prompt.
    if (c.asks) rig().Answer({"Y"});
    pc::RunResult run = rig().Run([&] {
      rig().edit().ResetToDefaults();
      SetupState& s = rig().state();
      for (int line = 1; line < kValueCount; ++line) s.askFlags[line] = false;
      s.askFlags[kModifyKeysLine] = true;
      // F2 sends "x".
      for (int p = 1; uint8_t b : {0x3C, 0x78, 0xFE, 0xFF}) {
        s.keys.table().set(p++, b);
      }
      rig().edit().EditSpecification();
    });
    ASSERT_TRUE(run.completed) << c.name << ": " << run.reason;
    EXPECT_TRUE(rig().keys.script_done()) << c.name;
    EXPECT_TRUE(rig().transcript().ends_with(kSavePrompt + "\r\n" +
                                             (c.asks ? kLose + "Y\r\n" : "")))
        << c.name << ":\n"
        << rig().transcript();
    EXPECT_EQ(rig().files.Names(), std::vector<std::string>{}) << c.name;
  }
}

TEST_F(SaveTest, AFixedFileNameLineCannotBeSaved) {
  rig().state();
  pc::RunResult run = rig().Run([&] {
    rig().edit().ResetToDefaults();
    // With this line fixed, SaveDialogue returns before it puts NUL over the name or prints
    // anything. Both checks below depend on that order.
    rig().state().askFlags[kSaveFileNameLine] = false;
    rig().state().values.saveFileName = "KEEP.SPC";
    EXPECT_FALSE(rig().filesOps().SaveDialogue());
  });
  ASSERT_TRUE(run.completed);
  EXPECT_EQ(rig().transcript(), "");
  EXPECT_EQ(rig().state().values.saveFileName, "KEEP.SPC");
}

TEST_F(SaveTest, TheSavedFileNameLineIsAlwaysNul) {
  rig().files.Put("IN.SPC", LinesWith({{16, "HOST.SPC ;"}}));
  rig().Answer({"IN.SPC", "OUT.SPC"});
  pc::RunResult run = rig().Run([&] {
    rig().edit().ResetToDefaults();
    ASSERT_TRUE(rig().filesOps().LoadSpecification());
    EXPECT_EQ(rig().state().values.saveFileName, "HOST.SPC");
    ASSERT_TRUE(rig().filesOps().SaveDialogue());
    ASSERT_TRUE(rig().filesOps().WriteSpecification(rig().state().SpecOut));
  });
  ASSERT_TRUE(run.completed) << run.reason;
  EXPECT_EQ(rig().files.GetText("OUT.SPC"), DefaultFile());
}

// --- Failed writes ----------------------------------------------------------

struct FaultCase {
  const char* name;
  // old is true when an old file was looked at (opened, read and closed)
  // first.
  std::function<void(pc::FaultyFileSystem&, bool old)> plant;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class FailedWriteTest : public SaveTest,
                        public ::testing::WithParamInterface<FaultCase> {};

// A failed write leads back to the save dialogue, where the last empty line gives up. Each fault
// is tried with and without an old file, because looking into an old file uses up one read and one
// close.
TEST_P(FailedWriteTest, SaysDisketteFullKeepsTheOldFileAndAsksAgain) {
  for (bool old : {false, true}) {
    Fresh();
    if (old) rig().files.Put("A.SPC", "old data\r\n");
    GetParam().plant(rig().faults, old);
    if (old) {
      Save({"A.SPC", "Y", ""});
    } else {
      Save({"A.SPC", ""});
    }
    // Catches a planted fault whose count is never reached, which would leave the case testing
    // nothing.
    EXPECT_TRUE(rig().faults.fault_hit());
    // The lone line end after the message is the first thing SaveDialogue writes when it is
    // entered again.
    EXPECT_EQ(SaveTalk(), kSavePrompt + "A.SPC\r\n" +
                              (old ? kErase + "Y\r\n" : "") + kDisketteFull +
                              "\r\n" + kSavePrompt + "\r\n");
    // The old file is as it was, or there is none, and no new file is left
    // beside it.
    if (old) {
      EXPECT_EQ(rig().files.GetText("A.SPC"), "old data\r\n");
      EXPECT_EQ(rig().files.Names(), std::vector<std::string>{"A.SPC"});
    } else {
      EXPECT_EQ(rig().files.Names(), std::vector<std::string>{});
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Saving, FailedWriteTest,
    ::testing::Values(
        FaultCase{"NoSpaceAtAll",
                  [](pc::FaultyFileSystem& f, bool) { f.LimitSpace(0); }},
        FaultCase{"SpaceForPartOfTheLines",
                  [](pc::FaultyFileSystem& f, bool) { f.LimitSpace(300); }},
        FaultCase{"SpaceForAllButTheEndOfFileByte",
                  [](pc::FaultyFileSystem& f, bool) {
                    f.LimitSpace(DefaultFile().size() - 1);
                  }},
        FaultCase{"WriteError",
                  [](pc::FaultyFileSystem& f, bool) {
                    f.FailAt(pc::FileOp::kWrite, 1, pc::FileError::kHardData);
                  }},
        FaultCase{"CommitFails",
                  [](pc::FaultyFileSystem& f, bool) {
                    f.FailAt(pc::FileOp::kCommit, 1,
                             pc::FileError::kDeviceFull);
                  }},
        FaultCase{"CloseFails",
                  [](pc::FaultyFileSystem& f, bool old) {
                    f.FailAt(pc::FileOp::kClose, old ? 2 : 1,
                             pc::FileError::kHardData);
                  }},
        FaultCase{"ReadBackCannotOpen",
                  [](pc::FaultyFileSystem& f, bool) {
                    // Looked at, created, then opened to be read back.
                    f.FailAt(pc::FileOp::kOpen, 3, pc::FileError::kHardData);
                  }},
        FaultCase{"ReadBackFails",
                  [](pc::FaultyFileSystem& f, bool old) {
                    f.FailAt(pc::FileOp::kRead, old ? 2 : 1,
                             pc::FileError::kHardData);
                  }},
        FaultCase{"RenameFails",
                  [](pc::FaultyFileSystem& f, bool) {
                    f.FailAt(pc::FileOp::kRename, 1, pc::FileError::kHardData);
                  }}),
    [](const ::testing::TestParamInfo<FaultCase>& info) {
      return std::string(info.param.name);
    });

// A rename that is refused for lack of permission (in a sticky folder, or
// of an append-only file) is reported as a refused file is, not as a full
// disk. The old file stays, no new file is left, and the name is asked
// again.
TEST_F(SaveTest, ARenameRefusedForPermissionIsAFileError) {
  for (bool old : {false, true}) {
    SCOPED_TRACE(old ? "an old file" : "a new name");
    Fresh();
    if (old) rig().files.Put("A.SPC", "old data\r\n");
    rig().faults.FailAt(pc::FileOp::kRename, 1, pc::FileError::kProtected);
    if (old) {
      Save({"A.SPC", "Y", ""});
    } else {
      Save({"A.SPC", ""});
    }
    EXPECT_TRUE(rig().faults.fault_hit());
    EXPECT_EQ(SaveTalk(),
              kSavePrompt + "A.SPC\r\n" + (old ? kErase + "Y\r\n" : "") +
                  "\r\nFILE ERROR \r\n\r\n\r\n" + kSavePrompt + "\r\n");
    EXPECT_EQ(rig().files.Names(), old ? std::vector<std::string>{"A.SPC"}
                                       : std::vector<std::string>{});
    if (old) {
      EXPECT_EQ(rig().files.GetText("A.SPC"), "old data\r\n");
    }
  }
}

TEST_F(SaveTest, AFailedWriteDeletesOnlyAFileOpenedForThatWrite) {
  // The write fails, and OTHER.SPC, which the save did not create on that
  // channel, is left alone.
  struct Case {
    const char* name;
    std::function<void(console::TextFile&)> channel;
  } cases[] = {
      {"a channel the save did not open",
       [](console::TextFile& out) {
         // This channel is open for reading only, so the writes fail, and Discard must not treat
         // the file it stands on as a new one to remove.
         out.Assign("OTHER.SPC");
         out.OpenForReading();
       }},
      {"a channel opened for another name, then assigned this one",
       [&](console::TextFile& out) {
         // rig() is evaluated when the case runs, after Fresh(), so the lambda reaches the new
         // machine.
         ASSERT_TRUE(rig().filesOps().OpenFileForWriting(out, "A.SPC"));
         out.Assign("OTHER.SPC");
       }},
  };
  for (const Case& c : cases) {
    Fresh();
    rig().files.Put("OTHER.SPC", "other\r\n");
    pc::RunResult run = rig().Run([&] {
      console::TextFile& out = rig().state().SpecOut;
      c.channel(out);
      EXPECT_FALSE(rig().filesOps().WriteSpecification(out)) << c.name;
    });
    ASSERT_TRUE(run.completed) << c.name;
    EXPECT_EQ(rig().transcript(), kDisketteFull) << c.name;
    EXPECT_EQ(rig().files.GetText("OTHER.SPC"), "other\r\n") << c.name;
  }
}

TEST_F(SaveTest, AfterAFailedWriteTheNextSaveWritesTheSameValues) {
  rig().faults.FailAt(pc::FileOp::kWrite, 1, pc::FileError::kDeviceFull);
  // The fault hits A.SPC alone. B.SPC then shows that the failed attempt left neither an error on
  // the shared channel nor altered values behind.
  Save({"A.SPC", "B.SPC"});
  EXPECT_FALSE(rig().files.Exists("A.SPC"));
  EXPECT_EQ(rig().files.GetText("B.SPC"), FixedFile());
}

// Another setup saves the same name at the same moment, and its file lands
// at the name between the write of this save and its read-back. The save
// finds the name changed since it looked, and asks before it replaces
// anything: "Y" puts this file there, and "N" leaves the other file and
// asks for a name again.
TEST_F(SaveTest, AnotherSaveAtTheSameMomentIsToldAndAsked) {
  const std::string changed =
      "\r\nThe old file has been changed since it was read.\r\n";
  for (bool old : {false, true}) {
    for (const char* answer : {"Y", "N"}) {
      SCOPED_TRACE(std::string(old ? "an old file, " : "a new name, ") +
                   answer);
      Fresh();
      if (old) rig().files.Put("A.SPC", "old\r\n");
      // The opens are: the name looked at, the new file made, and the
      // read-back.
      rig().faults.RunBefore(pc::FileOp::kOpen, 3, [this] {
        rig().files.Put("A.SPC", "theirs\r\n");
      });
      std::vector<std::string> lines = {"A.SPC"};
      if (old) lines.push_back("Y");
      lines.push_back(answer);
      if (std::string(answer) == "N") lines.push_back("");
      Save(lines);
      std::string talk = kSavePrompt + "A.SPC\r\n" +
                         (old ? kErase + "Y\r\n" : "") + changed + kErase +
                         answer + "\r\n";
      if (std::string(answer) == "N") talk += "\r\n" + kSavePrompt + "\r\n";
      EXPECT_EQ(SaveTalk(), talk);
      EXPECT_EQ(rig().files.GetText("A.SPC"),
                std::string(answer) == "Y" ? FixedFile() : "theirs\r\n");
      EXPECT_EQ(rig().files.Names(), std::vector<std::string>{"A.SPC"});
    }
  }
}

// --- ZU$$ZI.SET -------------------------------------------------------------

class SelectionTest : public SaveTest {
 protected:
  // Loads IN.SPC, then runs SelectForRun.
  bool Select(const std::string& text) {
    // Put stores the file directly, so a space limit or write fault planted earlier does not touch
    // it.
    rig().files.Put("IN.SPC", text);
    rig().state();
    rig().Answer({"IN.SPC"});
    bool selected = false;
    pc::RunResult run = rig().Run([&] {
      rig().edit().ResetToDefaults();
      EXPECT_TRUE(rig().filesOps().LoadSpecification());
      selected = rig().filesOps().SelectForRun();
    });
    EXPECT_TRUE(run.completed) << run.reason;
    return selected;
  }
  std::string Selection() { return rig().files.GetText("ZU$$ZI.SET"); }
};

TEST_F(SelectionTest, WritesTheLoadedValuesMarkersAndKeysInTheSavedForm) {
  // The input has no question texts, mixes small and capital letters and has stray blanks: "
  // 2400*" comes out as "2400 *" with its question, and "\t65" as 65. The lines x and y before the
  // key codes become empty, and each code is written with one space after it. HOST.SPC stays
  // because this path does not go through SaveDialogue, which would set NUL.
  EXPECT_TRUE(
      Select(Join({"  2400*", "y", "Y", "1 ;", "2", "Y", "n", "N *", "N", "3",
                   "y", "\t65", "Y", "N", "N *", "HOST.SPC"}) +
             "x\r\ny\r\n 59  65 66\r\n<F1> produces: AB\r\n"));
  EXPECT_EQ(Selection(),
            "2400 * Line Speed (Baud Rate) to be used?\r\n"
            "Y ; Block Mode? (Y=Block N=Character)\r\n"
            "Y ; Half-Duplex? (Y=Half-Duplex N=Full-Duplex)\r\n"
            "1 ; Parity? (1=Odd 2=Even 3=Mark 4=Space)\r\n"
            "2 ; Stop Bits? (1 or 2)\r\n"
            "Y ; Automatic New Line? (Y=Yes N=No)\r\n"
            "N ; Automatic Line Feed? (Y=Yes N=No)\r\n"
            "N * Carriage Return? (Y=CR N=CR-LF)\r\n"
            "N ; Null Suppress? (Y=Yes N=No)\r\n"
            "3 ; Character Sent at End of Message? (1=ETX 2=CR 3=EOT 4=XOFF)"
            "\r\n"
            "Y ; Scrolling? (Y=Yes N=No)\r\n"
            "65 ; Prompt Character from Host? (0=none)\r\n"
            "Y ; START/STOP (XON/XOFF) enabled? (Y=Yes N=No)\r\n"
            "N ; Would you like to change any of the above entries?\r\n"
            "N * Do you wish to modify any key definitions? (Y=Yes N=No)\r\n"
            "HOST.SPC ; To save specification values enter filename\r\n"
            "\r\n\r\n"
            "59 65 66 \r\n"
            "<F1> produces: AB\r\n\x1a");
}

TEST_F(SelectionTest, AFailedWriteLeavesTheEmptySelection) {
  rig().files.Put("ZU$$ZI.SET", "an old selection\r\n");
  // The first write is that of the selection; the write of the empty
  // selection goes through.
  rig().faults.FailAt(pc::FileOp::kWrite, 1, pc::FileError::kDeviceFull);
  EXPECT_FALSE(Select(Join(kDefaultLines)));
  // After the failed write the old selection is replaced by the empty one. The length 4 is needed
  // because the text begins with a zero byte, where a plain literal would end.
  EXPECT_EQ(Selection(), std::string("\0\r\n\x1a", 4));
  EXPECT_EQ(rig().transcript().substr(rig().transcript().size() -
                                      kDisketteFull.size()),
            kDisketteFull);
}

TEST_F(SelectionTest, AnotherSelectionAtTheSameMomentIsNoFailure) {
  rig().files.Put("ZU$$ZI.SET", "an old selection\r\n");
  // The opens are: IN.SPC, the new ZU$$ZI.SET, and its read-back.
  rig().faults.RunBefore(pc::FileOp::kOpen, 3, [this] {
    rig().files.Put("ZU$$ZI.SET", std::string("\0\r\n\x1a", 4));
  });
  EXPECT_TRUE(Select(DefaultFile()));
  EXPECT_EQ(Selection(), DefaultFile());
  EXPECT_EQ(rig().files.Names(),
            (std::vector<std::string>{"IN.SPC", "ZU$$ZI.SET"}));
  EXPECT_EQ(rig().transcript().find("Diskette full"), std::string::npos);
}

TEST_F(SelectionTest, AFailedSelectionAndClearingKeepTheOldSelection) {
  rig().files.Put("ZU$$ZI.SET", "an old selection\r\n");
  // With no space the empty selection fails as well, so the message appears twice and the old file
  // survives both attempts.
  rig().faults.LimitSpace(0);
  EXPECT_FALSE(Select(Join(kDefaultLines)));
  EXPECT_EQ(Selection(), "an old selection\r\n");
  EXPECT_EQ(rig().files.Names(),
            (std::vector<std::string>{"IN.SPC", "ZU$$ZI.SET"}));
  // The failure of the selection, and that of the empty selection.
  const std::string& said = rig().transcript();
  const size_t first = said.find(kDisketteFull);
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(said.substr(first), kDisketteFull + kDisketteFull);
}

TEST_F(SelectionTest, ASelectionThatCannotBeCreatedIsReported) {
  rig().files.Put("ZU$$ZI.SET", "an old selection\r\n");
  // The opens are: IN.SPC, then ZU$$ZI.SET.
  rig().faults.FailAt(pc::FileOp::kOpen, 2, pc::FileError::kProtected);
  EXPECT_FALSE(Select(Join(kDefaultLines)));
  // The expected ending has 17 characters: 2 for the first line end, 11 for the words with their
  // trailing space and 4 for the two line ends.
  EXPECT_EQ(rig().transcript().substr(rig().transcript().size() - 17),
            "\r\nFILE ERROR \r\n\r\n");
}

TEST_F(SelectionTest, ClearSelectionWritesExactlyFourBytes) {
  rig().files.Put("ZU$$ZI.SET", DefaultFile());
  pc::RunResult run = rig().Run([&] { rig().filesOps().ClearSelection(); });
  ASSERT_TRUE(run.completed);
  EXPECT_EQ(rig().files.Get("ZU$$ZI.SET"),
            (std::vector<uint8_t>{0x00, 0x0D, 0x0A, 0x1A}));
  EXPECT_EQ(rig().transcript(), "");
  EXPECT_FALSE(rig().state().SpecOut.isOpen());
}

TEST_F(SelectionTest, AFailureToClearTheSelectionIsReportedOnly) {
  // ClearSelection looks at no old file first, so open 1 is already the creation of the selection.
  rig().faults.FailAt(pc::FileOp::kOpen, 1, pc::FileError::kBadName);
  pc::RunResult run = rig().Run([&] { rig().filesOps().ClearSelection(); });
  ASSERT_TRUE(run.completed);
  EXPECT_EQ(rig().transcript(), "\r\nNot a valid filename \r\n\r\n");
  EXPECT_FALSE(rig().files.Exists("ZU$$ZI.SET"));
}

}  // namespace
}  // namespace setup
