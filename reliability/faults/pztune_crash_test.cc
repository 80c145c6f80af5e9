// Ends PZTUNE's write-backs (F2 on the form, and --set) at each of their
// file calls in turn, by a kill and by a power cut. The block is written in
// place, so at every crash point the file holds either its old bytes or
// exactly the new block, and no other file ever appears.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "customizer/pztune.h"
#include "customizer/sample_viewer.h"
#include "pc/keys.h"
#include "pc/machine.h"
#include "pc/run.h"
#include "pc/testing/headless.h"
#include "reliability/faults/crash_points.h"

namespace reliability {
namespace {

namespace key = pc::key;

const std::string kUpdated = "\nProgram has been updated.\n";

void Prepare(pc::MemFileSystem& files) {
  files.Put("PZ.EXE",
            customizer::make_viewer_image(customizer::SampleViewer{}));
  files.Put("OTHER.EXE", std::string("another program"));
}

// Runs pztune with args and keys. Returns true when it said that it updated
// the file.
bool RunPztune(pc::FileSystem& through, const std::vector<std::string>& args,
               const std::function<void(pc::HeadlessFrontEnd&)>& keys) {
  pc::HeadlessFrontEnd front;
  keys(front);
  pc::Machine machine({}, front, through);
  const pc::RunResult result = pc::RunProgram(machine, [&](pc::Machine& m) {
    return customizer::run_pztune(m, args, "pztune");
  });
  return result.completed && result.status == 0 && front.err() == kUpdated;
}

std::vector<SavePath> Paths() {
  return {
      {"F2", "PZ.EXE", false, Prepare,
       [](pc::FileSystem& through, const pc::MemFileSystem&) {
         // Help gets key 2 and Page/Half key 1, then F2 writes them back.
         return RunPztune(through, {}, [](pc::HeadlessFrontEnd& k) {
           k.Type("2").Key(key::kTab).Type("1").Key(key::F(2));
         });
       }},
      {"--set", "PZ.EXE", false, Prepare,
       [](pc::FileSystem& through, const pc::MemFileSystem&) {
         return RunPztune(through, {"--set", "Help=F2", "Page/Half=F1"},
                          [](pc::HeadlessFrontEnd&) {});
       }},
  };
}

void ExpectEveryPointHolds(Crash crash) {
  for (const SavePath& path : Paths()) {
    const CrashTable table = TryEveryCrashPoint(path, crash);
    std::printf("[ crash  ] pztune, %s, %s: %d crash points\n",
                path.name.c_str(), CrashName(crash), table.points);
    EXPECT_GT(table.points, 1) << path.name;
    EXPECT_EQ(table.problems, std::vector<std::string>{}) << path.name;
  }
}

TEST(PztuneCrashTest, AKillAtEveryCallLeavesTheOldBlockOrTheNewOne) {
  ExpectEveryPointHolds(Crash::kKill);
}

TEST(PztuneCrashTest, APowerCutAtEveryCallLeavesTheOldBlockOrTheNewOne) {
  ExpectEveryPointHolds(Crash::kPowerCut);
}

}  // namespace
}  // namespace reliability
