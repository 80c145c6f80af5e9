// Ends setup's saves at each of their file calls in turn, by a kill and by
// a power cut. The saves are the dialogue's save of a new file and over an
// old one, --set, Select's ZU$$ZI.SET and Exit's empty selection. At every
// crash point, the name holds either its whole old content or its whole new
// content, and nothing else changes.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "pc/run.h"
#include "reliability/faults/crash_points.h"
#include "reliability/faults/setup_driver.h"
#include "setup/command_line.h"
#include "setup/setup_program.h"
#include "setup/testing/setup_rig.h"

namespace reliability {
namespace {

const std::string kSelection = "ZU$$ZI.SET";
const std::string kComplete = "Selection of terminal specifications complete";
const std::string kDisketteFull = "Diskette full ";

// Returns a specification file at 1200 baud, as setup writes it.
std::string OldFile() {
  return setup::testing::LinesWith(
             {{1, "1200 ; Line Speed (Baud Rate) to be used?"}}) +
         "\r\n\r\n\x1a";
}

// Creates the files that exist before every run: the specification file,
// and a selection of it that was made earlier.
void Prepare(pc::MemFileSystem& files) {
  files.Put("OLD.SPC", OldFile());
  files.Put(kSelection, OldFile());
}

std::optional<std::string> Common(Prompt p) {
  switch (p) {
    case Prompt::kEraseOld:
      return "Y";
    case Prompt::kQuestion:
      return "";
    default:
      return std::nullopt;
  }
}

// One dialogue: the answers at each prompt, and a check of whether the run
// said that the save is done. When the policy gives no answer, the key
// script ends, and so does the run.
struct Dialogue {
  PromptDriver::Policy policy;
  std::function<bool(const pc::RunResult&, const std::string& tail,
                     bool back_at_menu)>
      done;
};

bool RunDialogue(const Dialogue& dialogue, pc::FileSystem& through,
                 const pc::MemFileSystem& files) {
  bool back_at_menu = false;
  PromptDriver driver(
      [&](Prompt p, const std::string& text, int n) {
        if (p == Prompt::kMenu && n == 2) back_at_menu = true;
        return dialogue.policy(p, text, n);
      },
      files, {}, [] { return size_t{0}; });
  pc::Machine machine({}, driver, through);
  const pc::RunResult result = pc::RunProgram(machine, setup::RunSetup);
  return dialogue.done(result, driver.tail(), back_at_menu);
}

// Saves the values once. A second save prompt means that the first save
// failed, and the run then stops there.
std::optional<std::string> SaveOnce(Prompt p, int n, const std::string& name) {
  if (p == Prompt::kSave) {
    if (n == 1) return name;
    return std::nullopt;
  }
  return Common(p);
}

bool BackAtTheMenu(const pc::RunResult&, const std::string&, bool back) {
  return back;
}

std::vector<SavePath> Paths() {
  const Dialogue create = {
      [](Prompt p, const std::string&, int n) -> std::optional<std::string> {
        if (p == Prompt::kMenu) {
          if (n == 1) return "3";
          return std::nullopt;
        }
        return SaveOnce(p, n, "NEW.SPC");
      },
      BackAtTheMenu};
  const Dialogue modify = {
      [](Prompt p, const std::string& text,
         int n) -> std::optional<std::string> {
        if (p == Prompt::kMenu) {
          if (n == 1) return "2";
          return std::nullopt;
        }
        if (p == Prompt::kLoad) {
          if (n == 1) return "OLD.SPC";
          return std::nullopt;
        }
        if (p == Prompt::kQuestion &&
            text.find("Line Speed (Baud Rate) to be used? [") !=
                std::string::npos) {
          return "9600";
        }
        return SaveOnce(p, n, "OLD.SPC");
      },
      BackAtTheMenu};
  const Dialogue select = {
      [](Prompt p, const std::string&, int n) -> std::optional<std::string> {
        if (p == Prompt::kMenu) {
          if (n == 1) return "1";
          return std::nullopt;
        }
        if (p == Prompt::kLoad) {
          if (n == 1) return "OLD.SPC";
          return std::nullopt;
        }
        return Common(p);
      },
      [](const pc::RunResult& result, const std::string& tail, bool) {
        return result.completed && tail.find(kComplete) != std::string::npos;
      }};
  const Dialogue exit = {
      [](Prompt p, const std::string&, int n) -> std::optional<std::string> {
        if (p == Prompt::kMenu && n == 1) return "4";
        return std::nullopt;
      },
      [](const pc::RunResult& result, const std::string& tail, bool) {
        return result.completed && result.status == 0 &&
               tail.find(kDisketteFull) == std::string::npos;
      }};
  auto dialogue = [](Dialogue d) {
    return [d](pc::FileSystem& through, const pc::MemFileSystem& files) {
      return RunDialogue(d, through, files);
    };
  };
  return {
      {"create and save", "NEW.SPC", true, Prepare, dialogue(create)},
      {"modify and save", "OLD.SPC", true, Prepare, dialogue(modify)},
      {"--set", "OLD.SPC", true, Prepare,
       [](pc::FileSystem& through, const pc::MemFileSystem&) {
         pc::HeadlessFrontEnd keys;
         pc::Machine machine({}, keys, through);
         const pc::RunResult result =
             pc::RunProgram(machine, [](pc::Machine& m) {
               return setup::RunSetupCommand(
                   m, {"--set", "line_speed=9600", "OLD.SPC"}, "termsetup");
             });
         return result.completed && result.status == 0;
       }},
      {"select", kSelection, true,
       [](pc::MemFileSystem& files) {
         Prepare(files);
         files.Put(kSelection, std::string("\0\r\n\x1a", 4));
       },
       dialogue(select)},
      {"exit", kSelection, true, Prepare, dialogue(exit)},
  };
}

void ExpectEveryPointHolds(Crash crash, NextRun next) {
  for (const SavePath& path : Paths()) {
    const CrashTable table = TryEveryCrashPoint(path, crash, next);
    std::printf("[ crash  ] setup, %s, %s: %d crash points\n",
                path.name.c_str(), CrashName(crash), table.points);
    EXPECT_GT(table.points, 1) << path.name;
    EXPECT_EQ(table.problems, std::vector<std::string>{}) << path.name;
  }
}

TEST(SetupCrashTest, AKillAtEveryCallLeavesTheOldFileOrTheNewOne) {
  ExpectEveryPointHolds(Crash::kKill, NextRun::kNone);
}

TEST(SetupCrashTest, APowerCutAtEveryCallLeavesTheOldFileOrTheNewOne) {
  ExpectEveryPointHolds(Crash::kPowerCut, NextRun::kNone);
}

// A killed save leaves its new file NAME~XXXXXXXX beside the name. The next
// save of the same name removes such files left by runs that died, and
// only those. A power cut leaves no such file in the in-memory model,
// because no folder is synced between the creation of the new file and its
// rename.
TEST(SetupCrashTest, TheNextSaveRemovesWhatAKilledRunLeft) {
  ExpectEveryPointHolds(Crash::kKill, NextRun::kCleansUp);
}

}  // namespace
}  // namespace reliability
