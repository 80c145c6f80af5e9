#ifndef RELIABILITY_FAULTS_CRASH_POINTS_H_
#define RELIABILITY_FAULTS_CRASH_POINTS_H_

#include <functional>
#include <string>
#include <vector>

#include "pc/file_system.h"
#include "pc/testing/mem_file_system.h"

namespace reliability {

// One way in which a program saves a file: the files before the run, the
// run itself, and the name of the file that the save replaces or changes.
struct SavePath {
  std::string name;    // The name of the path, for messages.
  std::string target;  // The name of the file that the save writes.
  // True when the save writes a new file beside the target and renames it
  // over the target. False when the save writes into the target in place;
  // no other file may then ever appear.
  bool replaces_whole = true;
  // Creates the files that exist before the run.
  std::function<void(pc::MemFileSystem& files)> prepare;
  // Runs the whole program once on files, through the file system
  // `through`, which wraps files. Returns true when the run reported the
  // save as done.
  std::function<bool(pc::FileSystem& through, const pc::MemFileSystem& files)>
      run;
};

// How the run ends at a crash point.
enum class Crash {
  kKill,      // The process dies, and its open files and locks are gone.
  kPowerCut,  // The machine stops, and only what was synced is left.
};

// What runs after the crash image has been checked.
enum class NextRun {
  kNone,
  // The same save runs again on the image. Afterwards, no temporary file of
  // the target may be left, and the target must hold the new content.
  kCleansUp,
};

// The outcome of one table: the number of crash points that were tried, and
// one line for each check that failed (no lines when all checks held).
struct CrashTable {
  int points = 0;
  std::vector<std::string> problems;
};

// Runs path once without a crash. This run gives the new content of the
// target and the number of file calls of each kind that the run makes, as
// pc::FaultyFileSystem counts them. The function then runs path once for
// each of those calls and takes the crash image of the files just before
// that call (pc::MemFileSystem::AfterKill or AfterPowerCut). The end of the
// run is a last crash point.
//
// In each image, the target must hold, byte for byte, either its content
// from before the run (or no file, when there was none) or the new content.
// At the end of the run it must hold the new content. Every other file must
// be as it was before the run. Besides these files, the image may hold only
// the save's temporary files NAME~XXXXXXXX of the target; there may be none
// for a save in place, and none at the end of the run.
//
// Because the calls are counted and not listed, the table follows the save
// path when the path gains or loses a call.
CrashTable TryEveryCrashPoint(const SavePath& path, Crash crash,
                              NextRun next = NextRun::kNone);

// Returns the name of a kind of crash, for messages and figures.
const char* CrashName(Crash crash);

}  // namespace reliability

#endif  // RELIABILITY_FAULTS_CRASH_POINTS_H_
