// Runs PZTUNE with a failure planted in each file call of a run, one call
// at a time: each call index of open, seek, read, write, commit, close,
// stat and lock, with each status that the host can give. Every run must
// end with the message and the status that its point of failure calls for,
// close the file, and leave it either unchanged or holding exactly the new
// 76 bytes of the block.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "customizer/sample_viewer.h"
#include "customizer/testing/pztune_rig.h"
#include "pc/keys.h"
#include "reliability/faults/fault_plan.h"

namespace reliability {
namespace {

using customizer::SampleViewer;
using customizer::testing::ProgramRun;
namespace key = pc::key;

const std::string kUsage =
    "\nPZTUNE: DOS Peruza customization program version 1.12a\n";
const std::string kParameterError =
    "\nParameter error, program PZ.EXE not found.\n";
const std::string kSeekReadError = "Seek error reading program PZ.EXE.\n";
const std::string kNotFound =
    "Error reading program PZ.EXE, expected data not found.\n";
const std::string kSeekWriteError = "Seek error writing program PZ.EXE.\n";
const std::string kRewriteError = "Error re-writing program PZ.EXE.\n";
const std::string kUpdated = "\nProgram has been updated.\n";

// The key script and the file of a run.
struct Scenario {
  const char* name;
  SampleViewer viewer;
  std::function<void(pc::HeadlessFrontEnd&)> keys;
  bool writes;  // Whether the clean run writes the block back.
};

// Swaps the keys of the first two commands, recolours normal text and then
// writes the block back.
void EditAndWrite(pc::HeadlessFrontEnd& keys) {
  keys.Type("2").Key(key::kTab).Type("1");
  keys.Keys({key::kDown, key::kDown, key::kDown, key::kDown, key::kDown})
      .Type("2F");
  keys.Key(key::F(2));
}
void EditAndQuit(pc::HeadlessFrontEnd& keys) {
  keys.Type("7")
      .Key(key::F(1))
      .Key(key::kEnter)
      .Key(key::kEnter)
      .Key(key::F(10));
}

SampleViewer WithoutBlock(uint32_t size) {
  SampleViewer v;
  v.file_size = size;
  v.signature_offset = size;  // Cut off, so the file has no signature.
  return v;
}

std::vector<Scenario> Scenarios() {
  SampleViewer late;
  late.file_size = 300000;
  late.signature_offset = 250001;
  return {
      {"update", SampleViewer{}, EditAndWrite, true},
      {"update, block far in", late, EditAndWrite, true},
      {"quit", SampleViewer{}, EditAndQuit, false},
      {"no block", WithoutBlock(200000), EditAndWrite, false},
      {"shorter than a window", WithoutBlock(12000), EditAndWrite, false},
  };
}

struct Outcome {
  pc::RunResult result;
  std::string out;
  std::string err;
  std::vector<uint8_t> file;
  int open_files = 0;
  size_t keys_left = 0;
  bool hit = false;
  int calls[pc::kFileOpCount] = {};
};

Outcome RunWithFault(const Scenario& s, pc::FileOp op, int call,
                     pc::FileError error, bool plant) {
  ProgramRun run;
  run.put_sample("PZ.EXE", s.viewer);
  s.keys(run.keys);
  if (plant) run.faults.FailAt(op, call, error);
  Outcome o;
  o.result = run.run({});
  o.out = run.keys.out();
  o.err = run.keys.err();
  o.file = run.files.Get("PZ.EXE");
  o.open_files = run.machine.dos().open_files();
  o.keys_left = run.keys.steps_left();
  o.hit = run.faults.fault_hit();
  for (pc::FileOp each : kAllOps) {
    o.calls[static_cast<int>(each)] = run.faults.calls(each);
  }
  return o;
}

int Calls(const Outcome& o, pc::FileOp op) {
  return o.calls[static_cast<int>(op)];
}

TEST(PztuneFaultsTest, EveryFailingCallGivesItsMessageAndLeavesTheFileWhole) {
  FaultTally tally("pztune");
  for (const Scenario& s : Scenarios()) {
    const std::vector<uint8_t> original =
        customizer::make_viewer_image(s.viewer);
    const Outcome clean =
        RunWithFault(s, pc::FileOp::kOpen, 0, pc::FileError::kNone, false);
    ASSERT_TRUE(clean.result.completed) << s.name;
    // Count the calls of the search, which are those of a run that quits
    // at once.
    Scenario quit = s;
    quit.keys = [](pc::HeadlessFrontEnd& k) { k.Key(key::F(10)); };
    const Outcome searched =
        RunWithFault(quit, pc::FileOp::kOpen, 0, pc::FileError::kNone, false);
    const int search_seeks = Calls(searched, pc::FileOp::kSeek);
    const int search_reads = Calls(searched, pc::FileOp::kRead);
    const bool found = clean.err != kNotFound;
    pc::HeadlessFrontEnd script;
    s.keys(script);
    const size_t script_steps = script.steps_left();
    if (s.writes) {
      ASSERT_EQ(clean.err, kUpdated) << s.name;
      ASSERT_NE(clean.file, original) << s.name;
      // Only the 76 bytes of the block changed.
      const size_t block = s.viewer.signature_offset + 15;
      for (size_t i = 0; i < original.size(); ++i) {
        if (i < block || i >= block + 76) {
          ASSERT_EQ(clean.file[i], original[i]) << s.name << " byte " << i;
        }
      }
    }

    for (pc::FileOp op : kAllOps) {
      for (int call = 1; call <= Calls(clean, op) + 1; ++call) {
        for (pc::FileError error : StatusesFor(op)) {
          const std::string what =
              std::string(s.name) + ", " + FaultName(op, call, error);
          const Outcome o = RunWithFault(s, op, call, error, true);
          tally.Count(o.hit);
          // The run matches the clean run up to the call, so the fault
          // strikes exactly when the clean run makes that many calls.
          EXPECT_EQ(o.hit, call <= Calls(clean, op)) << what;
          ASSERT_TRUE(o.result.completed) << what;
          EXPECT_EQ(o.open_files, 0) << what;

          // Work out what the point of failure calls for. When a call of
          // the search's read-ahead fails, the search reads the windows one
          // at a time, and one planted fault never strikes twice, so the
          // run ends as the clean one does. In the write-back, a failure to
          // give the lock back loses nothing, since closing the file gives
          // it back too. A lock that another program held at the first try
          // (kInUse) is tried again and taken, and a file system that
          // cannot lock (kOperation) lets the checked write go ahead
          // without the lock. Both of these runs end as the clean run does.
          const bool in_search =
              (op == pc::FileOp::kSeek && call <= search_seeks) ||
              (op == pc::FileOp::kRead && call <= search_reads);
          const bool lock_goes_on = op == pc::FileOp::kLock && call == 1 &&
                                    (error == pc::FileError::kInUse ||
                                     error == pc::FileError::kOperation);
          std::string message = clean.err;
          int status = 0;
          std::string out;
          bool form_shown = found;
          if (o.hit && !in_search) {
            if (op == pc::FileOp::kOpen) {
              message = kParameterError;
              status = 1;
              form_shown = false;
            } else if (op == pc::FileOp::kSeek && call == search_seeks + 1) {
              message = kSeekWriteError;
            } else if ((op == pc::FileOp::kLock && call == 2) || lock_goes_on) {
              message = kUpdated;
            } else if (s.writes && op != pc::FileOp::kDelete) {
              message = kRewriteError;
            }
          }
          EXPECT_EQ(o.result.status, status) << what;
          EXPECT_EQ(o.err, message) << what;
          if (status == 1) {
            EXPECT_EQ(o.out.substr(0, kUsage.size()), kUsage) << what;
          } else {
            EXPECT_EQ(o.out, "") << what;
          }
          // Without the form, no key is read.
          if (!form_shown) {
            EXPECT_EQ(o.keys_left, script_steps) << what;
          }
          // The file is unchanged or holds exactly the new block. It holds
          // the new block only when the scenario writes, and the program
          // says "updated" only when the new block is there.
          const bool unchanged = o.file == original;
          const bool updated = s.writes && o.file == clean.file;
          EXPECT_TRUE(unchanged || updated) << what;
          if (message == kUpdated) {
            EXPECT_TRUE(updated) << what;
          }
          if ((o.hit && in_search) || lock_goes_on) {
            EXPECT_EQ(o.file, clean.file) << what;
          } else if (o.hit && op != pc::FileOp::kCommit &&
                     op != pc::FileOp::kClose &&
                     !(op == pc::FileOp::kLock && call == 2)) {
            EXPECT_TRUE(unchanged) << what;
          }
        }
      }
    }
  }
  EXPECT_GT(tally.hit(), 0);
}

}  // namespace
}  // namespace reliability
