#ifndef RELIABILITY_FAULTS_CRASH_POINTS_H_
#define RELIABILITY_FAULTS_CRASH_POINTS_H_

#include <functional>
#include <string>
#include <vector>

#include "pc/file_system.h"
#include "pc/testing/mem_file_system.h"

namespace reliability {

// One way a program saves a file: the files before the run, the run, and
// the name whose file the save replaces or changes.
struct SavePath {
  std::string name;    // for messages
  std::string target;  // the name the save writes
  // True when the save writes a new file beside the target and renames it
  // over the target; false when it writes into the target in place, and
  // then no other file may ever appear.
  bool replaces_whole = true;
  std::function<void(pc::MemFileSystem& files)> prepare;
  // Runs the whole program once on files, through the file system given
  // (which wraps files), and returns true when the run reported the save
  // as done.
  std::function<bool(pc::FileSystem& through, const pc::MemFileSystem& files)>
      run;
};

// How the run ends at a crash point.
enum class Crash {
  kKill,      // the process dies: its open files and locks are gone
  kPowerCut,  // the machine stops: only what was synced is left
};

// What is checked once the crash image has been checked.
enum class NextRun {
  kNone,
  // The same save runs again on the image; afterwards no temporary file of
  // the target may be left, and the target holds the new content.
  kCleansUp,
};

// The outcome of one table: how many crash points were tried, and one line
// for each thing that did not hold (none when all held).
struct CrashTable {
  int points = 0;
  std::vector<std::string> problems;
};

// Runs path once without a crash, to learn the new content of the target
// and the file calls the run makes as pc::FaultyFileSystem counts them,
// then once for each of those calls, taking the crash image of the files
// (pc::MemFileSystem::AfterKill or AfterPowerCut) just before that call; a
// last crash point is the end of the run. Each image must hold at the
// target either its content before the run (or no file, when there was
// none) or the new content, byte for byte, and at the end of the run only
// the new content; every other file as it was before the run; and
// besides them nothing but the save's temporary files NAME~XXXXXXXX of the
// target (none for a save in place, and none at the end of the run).
// Because the calls are counted, not listed, the table follows the save
// path when it gains or loses a call.
CrashTable TryEveryCrashPoint(const SavePath& path, Crash crash,
                              NextRun next = NextRun::kNone);

// The name of a crash kind, for messages and figures.
const char* CrashName(Crash crash);

}  // namespace reliability

#endif  // RELIABILITY_FAULTS_CRASH_POINTS_H_
