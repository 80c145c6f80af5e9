// Runs setup with a failure planted in each file call of a run, one call at
// a time. The runs are a Create and Save, a Load, a Modify and Save, a
// Select and an Exit. The failure strikes each call index of every
// operation, with each status that the host can give. The prompts are
// answered as a user would answer them, so a failure that makes the
// program ask again gets another answer. Every run must:
//   - end in the ordinary way: no crash, the Ctrl-Break vector restored,
//     and no file left open;
//   - after a failed write, never continue as if the file were saved, and
//     never say that the selection is complete;
//   - leave no partial specification file: each file is as it was, deleted
//     or complete;
//   - never lose the old file, and leave no new file beside it at any
//     prompt;
//   - delete nothing that is not a regular file;
//   - after each failure that it reports, come back to the prompt that the
//     dialogue names for that failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "pc/run.h"
#include "pc/testing/faulty_file_system.h"
#include "pc/testing/mem_file_system.h"
#include "reliability/faults/fault_plan.h"
#include "reliability/faults/recording_file_system.h"
#include "reliability/faults/setup_driver.h"
#include "setup/setup_program.h"
#include "setup/testing/setup_rig.h"

namespace reliability {
namespace {

using Bytes = std::vector<uint8_t>;

const std::string kSelection = "ZU$$ZI.SET";
const std::string kDirectory = "SUB";
const std::vector<std::string> kWatched = {"NEW.SPC", "OLD.SPC", kSelection,
                                           "NONE.SPC"};
const Bytes kEmptySelection = {0x00, 0x0D, 0x0A, 0x1A};
const std::string kComplete = "Selection of terminal specifications complete";
const std::string kReturning = "Program returning to DOS";
const std::vector<std::string> kErrorMessages = {
    "Not a valid filename ",
    "Diskette full ",
    "File not found ",
    "I/O attempted on a closed file ",
    "Data not in correct format in file ",
    "Line too long in file ",
    "FILE ERROR "};

Bytes ToBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Returns a file as setup writes it, with a fixed value and two key
// definitions.
Bytes OldFile() {
  const char* lines[] = {
      "1200 ; Line Speed (Baud Rate) to be used?",
      "N ; Block Mode? (Y=Block N=Character)",
      "Y ; Half-Duplex? (Y=Half-Duplex N=Full-Duplex)",
      "1 ; Parity? (1=Odd 2=Even 3=Mark 4=Space)",
      "2 * Stop Bits? (1 or 2)",
      "Y ; Automatic New Line? (Y=Yes N=No)",
      "N ; Automatic Line Feed? (Y=Yes N=No)",
      "Y ; Carriage Return? (Y=CR N=CR-LF)",
      "Y ; Null Suppress? (Y=Yes N=No)",
      "2 ; Character Sent at End of Message? (1=ETX 2=CR 3=EOT 4=XOFF)",
      "Y ; Scrolling? (Y=Yes N=No)",
      "62 ; Prompt Character from Host? (0=none)",
      "N ; START/STOP (XON/XOFF) enabled? (Y=Yes N=No)",
      "N ; Would you like to change any of the above entries?",
      "N ; Do you wish to modify any key definitions? (Y=Yes N=No)",
      "NUL ; To save specification values enter filename",
      "",
      "",
      "59 65 66 ",
      "113 ",
      "<F1> produces: AB",
      "<Alt-F10> produces no function.",
  };
  std::string text;
  for (const char* line : lines) text += std::string(line) + "\r\n";
  return ToBytes(text + "\x1a");
}

// What a scenario types at each prompt. The policy's count says how many
// times the prompt has appeared so far (1 the first time).
struct Scenario {
  const char* name;
  PromptDriver::Policy policy;
};

std::optional<std::string> Common(Prompt p) {
  switch (p) {
    case Prompt::kEraseOld:
    case Prompt::kLoseChanges:
      return "Y";
    case Prompt::kQuestion:
      return "";
    default:
      return std::nullopt;
  }
}

std::vector<Scenario> Scenarios() {
  return {
      {"create and save",
       [](Prompt p, const std::string&, int n) -> std::optional<std::string> {
         if (p == Prompt::kMenu) return n == 1 ? "3" : "4";
         // First give the name of a folder, which cannot be written, then
         // try the file a few times, then give up.
         if (p == Prompt::kSave)
           return n == 1 ? kDirectory : n <= 4 ? "NEW.SPC" : "";
         return Common(p);
       }},
      {"load",
       [](Prompt p, const std::string&, int n) -> std::optional<std::string> {
         if (p == Prompt::kMenu) return n == 1 ? "2" : "4";
         if (p == Prompt::kLoad)
           return n == 1 ? "NONE.SPC" : n <= 4 ? "OLD.SPC" : "";
         if (p == Prompt::kSave) return "";
         return Common(p);
       }},
      {"modify and save",
       [](Prompt p, const std::string& text,
          int n) -> std::optional<std::string> {
         if (p == Prompt::kMenu) return n == 1 ? "2" : "4";
         if (p == Prompt::kLoad) return n <= 3 ? "OLD.SPC" : "";
         if (p == Prompt::kQuestion &&
             text.find("Line Speed (Baud Rate) to be used? [") !=
                 std::string::npos) {
           return "9600";
         }
         if (p == Prompt::kSave) return n <= 3 ? "OLD.SPC" : "";
         return Common(p);
       }},
      {"select",
       [](Prompt p, const std::string&, int n) -> std::optional<std::string> {
         if (p == Prompt::kMenu) return n == 1 ? "1" : "4";
         if (p == Prompt::kLoad) return n <= 3 ? "OLD.SPC" : "";
         return Common(p);
       }},
      {"exit",
       [](Prompt p, const std::string&, int) -> std::optional<std::string> {
         if (p == Prompt::kMenu) return "4";
         return Common(p);
       }},
  };
}

struct Outcome {
  pc::RunResult result;
  std::vector<Turn> turns;
  std::string tail;
  std::vector<FailedCall> failures;
  std::vector<std::string> deleted;
  std::map<std::string, std::optional<Bytes>> files;
  std::vector<std::string> names;  // Every file that exists at the end.
  bool hit = false;
  bool vector_restored = false;
  bool directory_kept = false;
  int open_files = 0;
  int calls[pc::kFileOpCount] = {};
};

Outcome RunScenario(const Scenario& s,
                    std::optional<pc::FileOp> op = std::nullopt, int call = 0,
                    pc::FileError error = pc::FileError::kNone) {
  pc::MemFileSystem files;
  files.Put("OLD.SPC", OldFile());
  files.AddDirectory(kDirectory);
  pc::FaultyFileSystem faults(files);
  RecordingFileSystem recorder(faults);
  PromptDriver driver(s.policy, files, kWatched,
                      [&recorder] { return recorder.failures().size(); });
  pc::Machine machine({}, driver, recorder);
  if (op) faults.FailAt(*op, call, error);

  Outcome o;
  o.result = pc::RunProgram(machine, setup::RunSetup);
  o.turns = driver.turns();
  o.tail = driver.tail();
  o.failures = recorder.failures();
  o.deleted = recorder.deleted();
  for (const std::string& name : kWatched) {
    if (files.Exists(name)) {
      o.files[name] = files.Get(name);
    } else {
      o.files[name] = std::nullopt;
    }
  }
  o.names = files.Names();
  o.hit = faults.fault_hit();
  o.vector_restored = machine.BreakVectorIsDefault();
  pc::FileError probe;
  o.directory_kept = !files.Open(kDirectory, pc::OpenMode::kRead, &probe) &&
                     probe == pc::FileError::kProtected;
  o.open_files = machine.dos().open_files();
  for (pc::FileOp each : kAllOps)
    o.calls[static_cast<int>(each)] = faults.calls(each);
  return o;
}

bool HasError(const std::string& text) {
  for (const std::string& m : kErrorMessages) {
    if (text.find(m) != std::string::npos) return true;
  }
  return false;
}

// Returns true when the failed call f makes the write of name fail. Such a
// call creates the file, writes, commits or closes it once it is created,
// puts it in place, or reads it; both the existence test and the read-back
// read the file.
bool WriteSideFailure(const FailedCall& f, const std::string& name) {
  if (f.name != name) return false;
  if (f.op == pc::FileOp::kRead) return true;
  return f.mode == pc::OpenMode::kCreate &&
         (f.op == pc::FileOp::kOpen || f.op == pc::FileOp::kWrite ||
          f.op == pc::FileOp::kCommit || f.op == pc::FileOp::kClose ||
          f.op == pc::FileOp::kRename);
}

class Checker {
 public:
  Checker(const Outcome& o,
          std::map<std::string, std::set<std::optional<Bytes>>> allowed,
          std::string what)
      : o_(o), allowed_(std::move(allowed)), what_(std::move(what)) {}

  void Check() {
    ASSERT_TRUE(o_.result.completed) << what_ << ": " << o_.result.reason;
    EXPECT_EQ(o_.result.status, 0) << what_;
    EXPECT_TRUE(o_.vector_restored) << what_;
    EXPECT_EQ(o_.open_files, 0) << what_;
    EXPECT_TRUE(o_.directory_kept) << what_;
    for (const std::string& name : o_.deleted) {
      EXPECT_TRUE(name == "NEW.SPC" || name == "OLD.SPC" || name == kSelection)
          << what_ << ": deleted " << name;
    }
    // No file may be partial, at any prompt or at the end.
    for (const Turn& t : o_.turns) {
      CheckFiles(t.files, "at a prompt");
      CheckNames(t.names, "at a prompt");
    }
    CheckFiles(o_.files, "at the end");
    CheckNames(o_.names, "at the end");
    for (size_t i = 0; i < o_.turns.size(); ++i) CheckTurn(i);
  }

 private:
  void CheckFiles(const std::map<std::string, std::optional<Bytes>>& files,
                  const char* when) {
    for (const auto& [name, content] : files) {
      EXPECT_TRUE(allowed_[name].count(content) != 0)
          << what_ << ": " << name << " " << when
          << " is partial or unexpected ("
          << (content ? std::to_string(content->size()) + " bytes" : "absent")
          << ")";
    }
  }

  // Checks that only the watched files exist, and that the old one always
  // does.
  void CheckNames(const std::vector<std::string>& names, const char* when) {
    for (const std::string& name : names) {
      EXPECT_TRUE(name == "NEW.SPC" || name == "OLD.SPC" || name == kSelection)
          << what_ << ": " << name << " " << when;
    }
    EXPECT_TRUE(std::find(names.begin(), names.end(), "OLD.SPC") != names.end())
        << what_ << ": OLD.SPC is lost " << when;
  }

  // Returns what follows the answer of turn i, up to the next prompt or the
  // end.
  const std::string& After(size_t i) const {
    return i + 1 < o_.turns.size() ? o_.turns[i + 1].text : o_.tail;
  }
  std::optional<Prompt> Next(size_t i) const {
    if (i + 1 < o_.turns.size()) return o_.turns[i + 1].prompt;
    return std::nullopt;  // The program ended.
  }
  bool WriteFailed(size_t i, const std::string& name) const {
    size_t from = o_.turns[i].failures;
    size_t to =
        i + 1 < o_.turns.size() ? o_.turns[i + 1].failures : o_.failures.size();
    for (size_t k = from; k < to; ++k) {
      if (WriteSideFailure(o_.failures[k], name)) return true;
    }
    return false;
  }
  bool OpenFailed(size_t i, const std::string& name) const {
    size_t from = o_.turns[i].failures;
    size_t to =
        i + 1 < o_.turns.size() ? o_.turns[i + 1].failures : o_.failures.size();
    for (size_t k = from; k < to; ++k) {
      if (o_.failures[k].op == pc::FileOp::kOpen && o_.failures[k].name == name)
        return true;
    }
    return false;
  }

  void CheckTurn(size_t i) {
    const Turn& t = o_.turns[i];
    const std::string& after = After(i);
    const std::optional<Prompt> next = Next(i);
    const std::string at = what_ + ", turn " + std::to_string(i) +
                           " (answer \"" + t.answer + "\")";
    EXPECT_NE(t.prompt, Prompt::kUnknown) << at;
    switch (t.prompt) {
      case Prompt::kMenu:
        if (t.answer == "1" || t.answer == "2") {
          EXPECT_EQ(next, Prompt::kLoad) << at;
        }
        if (t.answer == "3") {
          EXPECT_EQ(next, Prompt::kQuestion) << at;
        }
        if (t.answer == "4") {
          EXPECT_EQ(next, std::nullopt) << at;
          EXPECT_NE(after.find(kReturning), std::string::npos) << at;
          if (OpenFailed(i, kSelection)) {
            EXPECT_TRUE(HasError(after)) << at;
          }
          if (WriteFailed(i, kSelection)) {
            EXPECT_TRUE(HasError(after)) << at;
          }
        }
        return;
      case Prompt::kLoad:
        if (t.answer.empty()) {
          EXPECT_EQ(next, Prompt::kMenu) << at;
          return;
        }
        if (OpenFailed(i, t.answer)) {
          EXPECT_TRUE(HasError(after)) << at;
        }
        if (HasError(after) && !Selecting(i)) {
          EXPECT_EQ(next, Prompt::kLoad) << at << " after: " << after;
          return;
        }
        if (Selecting(i) && next == std::nullopt) {
          // The file was loaded and selected. The selection is either
          // complete, or it is not and the program never says that it is.
          const bool complete = after.find(kComplete) != std::string::npos;
          EXPECT_TRUE(complete || after.find(kReturning) != std::string::npos)
              << at;
          if (WriteFailed(i, kSelection)) {
            EXPECT_FALSE(complete) << at;
          }
          if (complete) {
            EXPECT_EQ(o_.files.at(kSelection), selected) << at;
          }
        } else if (Selecting(i)) {
          EXPECT_EQ(next, Prompt::kLoad) << at;
        } else {
          EXPECT_EQ(next, Prompt::kQuestion) << at;
        }
        return;
      case Prompt::kSave:
        if (t.answer.empty()) {
          EXPECT_TRUE(next == Prompt::kMenu || next == Prompt::kLoseChanges)
              << at;
          return;
        }
        save_name_ = t.answer;
        if (next == Prompt::kEraseOld) {
          EXPECT_FALSE(HasError(after)) << at;
          return;
        }
        CheckWrite(i, at);
        return;
      case Prompt::kEraseOld:
        if (t.answer == "Y") CheckWrite(i, at);
        return;
      case Prompt::kLoseChanges:
        if (t.answer == "Y") {
          EXPECT_EQ(next, Prompt::kMenu) << at;
        }
        return;
      case Prompt::kQuestion:
      case Prompt::kUnknown:
        return;
    }
  }

  // Checks a write of save_name_, which the answer of turn i starts.
  void CheckWrite(size_t i, const std::string& at) {
    const std::string& after = After(i);
    const std::optional<Prompt> next = Next(i);
    const auto before = o_.turns[i].files.find(save_name_);
    const bool watched = before != o_.turns[i].files.end();
    if (HasError(after)) {
      // The failure was reported: the save prompt appears again, and the
      // file is as it was or gone.
      EXPECT_EQ(next, Prompt::kSave) << at << " after: " << after;
      if (watched && next) {
        const auto& now = o_.turns[i + 1].files.at(save_name_);
        EXPECT_TRUE(!now || now == before->second)
            << at << ": a partial file is left";
      }
      return;
    }
    // The file was saved: the program is back at the menu with the whole
    // file, and no write failed.
    EXPECT_EQ(next, Prompt::kMenu) << at << " after: " << after;
    EXPECT_FALSE(WriteFailed(i, save_name_))
        << at << ": a failed write went unreported";
    if (watched && next) {
      EXPECT_EQ(o_.turns[i + 1].files.at(save_name_), saved.at(save_name_))
          << at;
    }
  }

  // Returns true when the menu choice that led to the load in turn i was
  // "1" (Select).
  bool Selecting(size_t i) const {
    for (size_t k = i; k-- > 0;) {
      if (o_.turns[k].prompt == Prompt::kMenu) return o_.turns[k].answer == "1";
    }
    return false;
  }

 public:
  std::map<std::string, std::optional<Bytes>> saved;  // The complete saves.
  std::optional<Bytes> selected;                      // The complete selection.

 private:
  const Outcome& o_;
  std::map<std::string, std::set<std::optional<Bytes>>> allowed_;
  std::string what_;
  std::string save_name_;
};

TEST(SetupFaultsTest, EveryFailingCallIsReportedAndLeavesNoPartialFile) {
  FaultTally tally("setup");
  const std::vector<Scenario> scenarios = Scenarios();
  // Learn the complete files from runs without a fault.
  const Outcome created = RunScenario(scenarios[0]);
  const Outcome modified = RunScenario(scenarios[2]);
  const Outcome selected = RunScenario(scenarios[3]);
  ASSERT_TRUE(created.files.at("NEW.SPC")) << "Create did not save";
  ASSERT_NE(modified.files.at("OLD.SPC"), OldFile()) << "Modify did not save";
  ASSERT_TRUE(selected.files.at(kSelection)) << "Select wrote no selection";
  std::map<std::string, std::set<std::optional<Bytes>>> allowed = {
      {"NEW.SPC", {std::nullopt, created.files.at("NEW.SPC")}},
      {"OLD.SPC", {OldFile(), modified.files.at("OLD.SPC"), std::nullopt}},
      {kSelection,
       {std::nullopt, kEmptySelection, selected.files.at(kSelection)}},
      {"NONE.SPC", {std::nullopt}},
  };

  for (const Scenario& s : scenarios) {
    const Outcome clean = RunScenario(s);
    {
      Checker check(clean, allowed, std::string(s.name) + ", no fault");
      check.saved = {{"NEW.SPC", created.files.at("NEW.SPC")},
                     {"OLD.SPC", modified.files.at("OLD.SPC")}};
      check.selected = selected.files.at(kSelection);
      check.Check();
    }
    for (pc::FileOp op : kAllOps) {
      for (int call = 1; call <= clean.calls[static_cast<int>(op)] + 1;
           ++call) {
        for (pc::FileError error : StatusesFor(op)) {
          const std::string what =
              std::string(s.name) + ", " + FaultName(op, call, error);
          const Outcome o = RunScenario(s, op, call, error);
          tally.Count(o.hit);
          // The run matches the clean run up to the call, so the fault
          // strikes exactly when the clean run makes that many calls.
          EXPECT_EQ(o.hit, call <= clean.calls[static_cast<int>(op)]) << what;
          Checker check(o, allowed, what);
          check.saved = {{"NEW.SPC", created.files.at("NEW.SPC")},
                         {"OLD.SPC", modified.files.at("OLD.SPC")}};
          check.selected = selected.files.at(kSelection);
          check.Check();
          if (::testing::Test::HasFailure())
            return;  // The report of one fault is enough.
        }
      }
    }
  }
  EXPECT_GT(tally.hit(), 0);
}

// The test above found this fault: leaving the program wrote the empty
// selection without checking the result of the close, so a failed write
// left an empty or partial ZU$$ZI.SET without a message.
TEST(SetupFaultsTest, ExitWithAFailedWriteSaysSoAndLeavesNoSelection) {
  for (pc::FileOp op :
       {pc::FileOp::kWrite, pc::FileOp::kCommit, pc::FileOp::kClose}) {
    setup::testing::SetupRig rig;
    rig.faults.FailAt(op, 1, pc::FileError::kHardData);
    rig.Answer({"4"});
    pc::RunResult run = rig.RunProgram();
    ASSERT_TRUE(run.completed) << OpName(op);
    const std::string& said = rig.transcript();
    const size_t full = said.find("\r\nDiskette full \r\n\r\n");
    EXPECT_NE(full, std::string::npos) << OpName(op);
    EXPECT_GT(said.find("Program returning to DOS\r\n"), full) << OpName(op);
    EXPECT_FALSE(rig.files.Exists(kSelection)) << OpName(op);
  }
}

}  // namespace
}  // namespace reliability
