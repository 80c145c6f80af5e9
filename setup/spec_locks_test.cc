// Tests saves that must not undo a change by another program. --set reads,
// changes and renames under the lock of the file. The save of the dialogue
// compares the file with what it read before it replaces the file. Every
// wait for a lock ends.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pc/keys.h"
#include "setup/spec_commands.h"
#include "setup/spec_files.h"
#include "setup/testing/commands.h"
#include "setup/testing/setup_rig.h"

namespace setup {
namespace {

using testing::Join;
using testing::kDefaultLines;
using testing::Outcome;
using testing::RunCommand;
using testing::SetupRig;

// Returns the default file with some value lines changed, given as pairs of
// line number and value.
std::string FileWith(const std::vector<std::pair<int, std::string>>& values,
                     bool fixed = false) {
  std::vector<std::string> lines = kDefaultLines;
  for (size_t i = 0; fixed && i + 1 < lines.size(); ++i) {
    lines[i].replace(lines[i].find(" ; "), 3, " * ");
  }
  for (const auto& [line, value] : values) {
    std::string& text = lines[line - 1];
    text = value + text.substr(text.find(' '));
  }
  return Join(lines) + "\r\n\r\n\x1a";
}

// A lock of another program on the whole of a file, taken through the same
// files on an open file of its own, as another run holds it.
class OtherLock {
 public:
  OtherLock(pc::FileSystem& files, const std::string& name) {
    pc::FileError e = pc::FileError::kNone;
    file_ = files.Open(name, pc::OpenMode::kUpdate, &e);
    held_ = file_ && file_->Lock(0, 0xFFFFFFFF, &e);
  }
  bool held() const { return held_; }
  void Release() { file_.reset(); }

 private:
  std::unique_ptr<pc::File> file_;
  bool held_ = false;
};

// Runs another termsetup --set on the same files to its end at once, as a
// faster second process would.
Outcome OtherSet(SetupRig& rig, const std::vector<std::string>& args) {
  pc::HeadlessFrontEnd keys;
  pc::Machine other({}, keys, rig.files);
  pc::RunResult run = pc::RunProgram(other, [&](pc::Machine& m) {
    return RunSetupCommand(m, args, "termsetup");
  });
  EXPECT_TRUE(run.completed) << run.reason;
  return {run.status, keys.out(), keys.err()};
}

// Two --set of one file run at once. The change of the other run is never
// lost, wherever it comes in the read-modify-write of this run.
TEST(SetLockTest, TwoSetsAtOnceBothApply) {
  struct Case {
    const char* name;
    bool exists;  // Whether A.SPC is there at the start.
    pc::FileOp op;
    int call;
  };
  const Case cases[] = {
      // The other run renames its file over the name between the open for
      // the lock and the lock of this run. The lock is then on a file that
      // no longer has the name, and this run starts again on the new file.
      {"renamed over before the lock", true, pc::FileOp::kLock, 1},
      // There was no file, and the other run makes it while this run
      // writes. The rename finds the name taken, and this run starts again.
      {"made while this one writes", false, pc::FileOp::kRename, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetupRig rig;
    if (c.exists) rig.files.Put("A.SPC", FileWith({}));
    Outcome other{-1, "", ""};
    rig.faults.RunBefore(c.op, c.call, [&] {
      other = OtherSet(rig, {"--set", "line_speed=1200", "A.SPC"});
    });
    const Outcome mine = RunCommand(rig, {"--set", "parity=1", "A.SPC"});
    EXPECT_EQ(other.status, 0);
    EXPECT_EQ(other.err, "");
    EXPECT_EQ(mine.status, 0);
    EXPECT_EQ(mine.err, "");
    EXPECT_EQ(rig.files.GetText("A.SPC"), FileWith({{1, "1200"}, {4, "1"}}));
    EXPECT_EQ(rig.files.Names(), std::vector<std::string>{"A.SPC"});
  }
}

// While this --set holds the lock, from before the read to the rename, a
// second --set is held off. Here this run gets no further (it stands still
// just before its rename), so the wait of the second run ends, and the
// second run says so and writes nothing. The change of this run then lands
// whole.
TEST(SetLockTest, TheLockIsHeldFromTheReadToTheRename) {
  SetupRig rig;
  rig.files.Put("A.SPC", FileWith({}));
  Outcome other{-1, "", ""};
  rig.faults.RunBefore(pc::FileOp::kRename, 1, [&] {
    other =
        OtherSet(rig, {"--lock-wait=2", "--set", "line_speed=1200", "A.SPC"});
  });
  const Outcome mine = RunCommand(rig, {"--set", "parity=1", "A.SPC"});
  EXPECT_EQ(other.status, kWriteFailedStatus);
  EXPECT_EQ(other.err,
            "termsetup: A.SPC: still locked by another program after 2 "
            "seconds; nothing written\n");
  EXPECT_EQ(mine.status, 0);
  EXPECT_EQ(rig.files.GetText("A.SPC"), FileWith({{4, "1"}}));
  EXPECT_EQ(rig.files.Names(), std::vector<std::string>{"A.SPC"});
}

// A program that takes no lock writes the file between the read of this
// run and its last look before the rename (here, while the new file is
// read back). The change is found, and the entries go into the file that
// the other program wrote.
TEST(SetLockTest, AChangeWithoutTheLockIsFoundAndKept) {
  SetupRig rig;
  rig.files.Put("A.SPC", FileWith({}));
  // The opens are for the lock, the load, the new file and its read-back.
  rig.faults.RunBefore(pc::FileOp::kOpen, 4, [&] {
    rig.files.Put("A.SPC", FileWith({{1, "9600"}}));
  });
  const Outcome mine = RunCommand(rig, {"--set", "parity=1", "A.SPC"});
  EXPECT_EQ(mine.status, 0);
  EXPECT_EQ(rig.files.GetText("A.SPC"), FileWith({{1, "9600"}, {4, "1"}}));
  EXPECT_EQ(rig.files.Names(), std::vector<std::string>{"A.SPC"});
}

// Every wait for the lock ends after the seconds of --lock-wait (10 without
// it) on the BIOS clock, with "still locked", status 4 and nothing written.
// A file system that cannot lock is no reason to refuse.
TEST(SetLockTest, AWaitForTheLockEnds) {
  struct Case {
    std::vector<std::string> options;
    int seconds;
    std::string err;
  };
  const Case cases[] = {
      {{}, 10, "still locked by another program after 10 seconds"},
      {{"--lock-wait=1"}, 1, "still locked by another program after 1 second"},
      {{"--lock-wait=0"}, 0, "locked by another program"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    SetupRig rig;
    rig.files.Put("A.SPC", FileWith({}));
    OtherLock lock(rig.files, "A.SPC");
    ASSERT_TRUE(lock.held());
    std::vector<std::string> args = c.options;
    for (const char* arg : {"--set", "parity=1", "A.SPC"}) args.push_back(arg);
    const Outcome set = RunCommand(rig, args);
    EXPECT_EQ(set.status, kWriteFailedStatus);
    EXPECT_EQ(set.err, "termsetup: A.SPC: " + c.err + "; nothing written\n");
    EXPECT_EQ(rig.files.GetText("A.SPC"), FileWith({}));
    EXPECT_EQ(rig.files.Names(), std::vector<std::string>{"A.SPC"});
    const auto idled =
        std::chrono::duration_cast<std::chrono::milliseconds>(rig.keys.idled())
            .count();
    // The wait ends within the tick and the retry that find that the time
    // has passed.
    EXPECT_GE(idled, c.seconds * 1000);
    EXPECT_LE(idled, c.seconds * 1000 + 110);
  }
  SetupRig rig;
  rig.files.Put("A.SPC", FileWith({}));
  rig.faults.FailAt(pc::FileOp::kLock, 1, pc::FileError::kOperation);
  const Outcome set = RunCommand(rig, {"--set", "parity=1", "A.SPC"});
  EXPECT_EQ(set.status, 0);
  EXPECT_EQ(rig.files.GetText("A.SPC"), FileWith({{4, "1"}}));
  EXPECT_TRUE(rig.faults.fault_hit());
}

// --- The dialogue's save ----------------------------------------------------

const std::string kSavePrompt =
    "To save specification values enter filename (or press Enter to return"
    "\r\nto Function Selection Menu): ";
const std::string kErase =
    "An old file by that name exists. Erase the old file? (Y/N) [N]: ";
const std::string kChanged =
    "\r\nThe old file has been changed since it was read.\r\n";

// Runs Modify on A.SPC, whose values are all fixed except the file name, so
// that only the load and the save write anything. meanwhile runs at the
// first wait for a key after the load. Returns what was written from the
// save prompt on.
std::string ModifyAndSave(SetupRig& rig, const std::function<void()>& meanwhile,
                          const std::vector<std::string>& answers) {
  rig.files.Put("A.SPC", FileWith({}, /*fixed=*/true));
  rig.Answer({"A.SPC"});
  rig.keys.Do(meanwhile);
  rig.Answer(answers);
  pc::RunResult run = rig.Run([&] {
    rig.edit().ResetToDefaults();
    EXPECT_TRUE(rig.filesOps().LoadSpecification());
    rig.edit().EditSpecification();
  });
  EXPECT_TRUE(run.completed) << run.reason;
  EXPECT_TRUE(rig.keys.script_done());
  const std::string& t = rig.transcript();
  const size_t at = t.find(kSavePrompt);
  return at == std::string::npos ? t : t.substr(at);
}

// Modify loaded the file, and another program changed it before the save.
// The save says so before the Erase question, which decides. When the file
// is unchanged, or saved under another name, nothing is said.
TEST(DialogueSaveTest, AFileChangedSinceModifyLoadedItIsTold) {
  const std::string theirs = FileWith({{1, "9600"}}, true);
  const std::string mine = FileWith({}, true);
  struct Case {
    const char* name;
    bool change;
    const char* saveAs;
    const char* answer;
    bool told;
    std::string after;  // A.SPC afterwards.
  };
  const Case cases[] = {
      {"changed, Y", true, "A.SPC", "Y", true, mine},
      {"changed, N", true, "A.SPC", "N", true, theirs},
      {"changed, another case of the name", true, "a.spc", "Y", true, mine},
      {"unchanged", false, "A.SPC", "Y", false, mine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetupRig rig;
    std::vector<std::string> answers = {c.saveAs, c.answer};
    if (std::string(c.answer) == "N") answers.push_back("");
    const std::string talk = ModifyAndSave(
        rig,
        [&] {
          if (c.change) rig.files.Put("A.SPC", theirs);
        },
        answers);
    std::string expected = kSavePrompt + c.saveAs + "\r\n" +
                           (c.told ? kChanged : "") + kErase + c.answer +
                           "\r\n";
    // "N" asks for the name again.
    if (std::string(c.answer) == "N") expected += kSavePrompt + "\r\n";
    EXPECT_EQ(talk, expected);
    EXPECT_EQ(rig.files.GetText("A.SPC"), c.after);
    EXPECT_EQ(rig.files.Names(), std::vector<std::string>{"A.SPC"});
  }
}

// The save waits for another program to release its lock on the file. It
// says so, and goes on once the lock is released. Ctrl-Break gives the
// wait up (the name is asked again, and nothing is written). A lock that is
// never released ends the wait with "FILE ERROR " after 10 seconds. Keys
// typed during the wait are dropped, so the script ends at the prompt after
// the wait.
TEST(DialogueSaveTest, TheSaveWaitsForTheLockAndTheWaitEnds) {
  const std::string waiting =
      "\r\nThe file is locked by another program. Waiting...\r\n";
  struct Case {
    const char* name;
    // What happens at the first idle of the wait, with the lock.
    std::function<void(SetupRig&, std::unique_ptr<OtherLock>&)> during;
    std::vector<std::string> then;  // Answered after the wait.
    std::string talk;               // After the answer to the Erase question.
    bool saved;
  };
  const Case cases[] = {
      {"given back",
       [](SetupRig& r, std::unique_ptr<OtherLock>& l) {
         r.keys.Do([&l] { l->Release(); });
       },
       {},
       waiting,
       true},
      {"Ctrl-Break",
       [](SetupRig& r, std::unique_ptr<OtherLock>&) { r.keys.CtrlBreak(); },
       {},
       waiting + "\r\n" + kSavePrompt,
       false},
      {"never given back",
       nullptr,
       {},
       waiting + "\r\nFILE ERROR \r\n\r\n\r\n" + kSavePrompt,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetupRig rig;
    std::unique_ptr<OtherLock> lock;
    rig.files.Put("A.SPC", FileWith({}, true));
    rig.Answer({"A.SPC"});
    // The other program takes the lock while the save prompt is shown.
    rig.keys.Do(
        [&] { lock = std::make_unique<OtherLock>(rig.files, "A.SPC"); });
    rig.Answer({"A.SPC", "Y"});
    if (c.during) c.during(rig, lock);
    rig.Answer(c.then);
    pc::RunResult run = rig.Run([&] {
      rig.edit().ResetToDefaults();
      // A change to the values, so that the save has something to write.
      EXPECT_TRUE(rig.filesOps().LoadSpecification());
      rig.state().values.parity = '1';
      rig.edit().EditSpecification();
    });
    // Saved, or back at the save prompt with the script used up.
    EXPECT_EQ(run.completed, c.saved) << run.reason;
    ASSERT_TRUE(lock && lock->held());
    const std::string& t = rig.transcript();
    const std::string asked = kSavePrompt + "A.SPC\r\n" + kErase + "Y\r\n";
    const size_t at = t.find(asked);
    ASSERT_NE(at, std::string::npos) << t;
    EXPECT_EQ(t.substr(at + asked.size()), c.talk);
    EXPECT_EQ(rig.files.GetText("A.SPC"),
              c.saved ? FileWith({{4, "1"}}, true) : FileWith({}, true));
    EXPECT_EQ(rig.files.Names(), std::vector<std::string>{"A.SPC"});
    if (!c.during) {
      EXPECT_GE(rig.keys.idled(), std::chrono::seconds(10));
    }
  }
}

}  // namespace
}  // namespace setup
