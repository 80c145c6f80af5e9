#ifndef CONSOLE_FILE_LOCK_H_
#define CONSOLE_FILE_LOCK_H_

#include <cstdint>
#include <functional>
#include <string>

#include "console/bios.h"
#include "console/text_file.h"
#include "pc/file_system.h"

namespace console {

// How long a save waits for another program's lock on the file it
// replaces, unless the command line says otherwise, and the most it may
// ask for.
inline constexpr int kLockWaitSeconds = 10;
inline constexpr int kMaxLockWaitSeconds = 3600;

// What a look at a name found: no file, or a file and its description.
struct FileLook {
  bool exists = false;
  pc::FileInfo info;
};

// True when both looks found the same: no file both times, or the same
// file with nothing changed that its description tells.
bool SameLook(const FileLook& a, const FileLook& b);

// Looks at the file that name stands for now (DOS's describe). False with
// the status when it cannot be looked at for another reason than that no
// file has the name.
bool LookAt(pc::Machine& machine, const std::string& name, FileLook& look,
            FileStatus& status);

// An exclusive lock on the whole of the file that a name stands for, as a
// writer holds it from reading the file to renaming its replacement over
// the name: every writer of setup takes it, and so does any program that
// takes record locks, so two writers never both read the old file.
//
// DOS refuses a lock that another holds at once (INT 21h AH=5Ch, lock
// violation), so the lock is tried again every kRetryMs on the BIOS clock
// (INT 1Ah AH=00h, INT 15h AH=86h between two tries) for at most the
// seconds given. The lock is on the file, not the name: once it is held,
// the name is looked at again, and when a rename put another file there
// meanwhile (another writer's new file) that one is locked instead.
class FileLock {
 public:
  static constexpr uint32_t kRetryMs = 50;

  enum class Result {
    kLocked,    // held; look() is the file it is on
    kMissing,   // no file has the name: nothing held
    kNoLocks,   // the file system cannot lock: nothing held
    kGaveUp,    // Ctrl-Break during the wait: nothing held
    kTimedOut,  // another program held it for the whole wait
    kFailed,    // the file cannot be opened for update (status()); the
                // writer goes on without the lock, and its own steps meet
                // and report the refusal
  };

  explicit FileLock(Bios& bios) : bios_(bios) {}
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock() { Release(); }

  // Ctrl-Break (and Ctrl-C) typed during the wait give it up; keys typed
  // meanwhile are dropped. waiting is called once, when another program
  // is found holding the lock, to say so.
  void GiveUpByBreak(std::function<void()> waiting) {
    breakGivesUp_ = true;
    waiting_ = std::move(waiting);
  }

  Result Acquire(const std::string& name, int waitSeconds);
  // The file the lock is on, as it was when the lock was taken.
  const FileLook& look() const { return look_; }
  FileStatus status() const { return status_; }
  // Gives the lock back (closing the file); nothing when none is held.
  void Release();

 private:
  // Closes the file, if open.
  void Close();
  // True when a key that gives up the wait was typed.
  bool BreakTyped();

  Bios& bios_;
  bool breakGivesUp_ = false;
  std::function<void()> waiting_;
  int handle_ = -1;
  FileLook look_;
  FileStatus status_ = kNoError;
};

}  // namespace console

#endif  // CONSOLE_FILE_LOCK_H_
