#ifndef CONSOLE_FILE_LOCK_H_
#define CONSOLE_FILE_LOCK_H_

#include <cstdint>
#include <functional>
#include <string>

#include "console/bios.h"
#include "console/text_file.h"
#include "pc/file_system.h"

namespace console {

// The number of seconds that a save waits for another program to release
// its lock on the file being replaced, unless the command line gives
// another number, and the largest number that the command line may give.
inline constexpr int kLockWaitSeconds = 10;
inline constexpr int kMaxLockWaitSeconds = 3600;

// The result of looking at a name: either no file, or a file and its
// description.
struct FileLook {
  bool exists = false;
  pc::FileInfo info;
};

// Returns true when both looks found the same thing: either no file both
// times, or the same file with no change that its description shows.
bool SameLook(const FileLook& a, const FileLook& b);

// Looks at the file that the name currently stands for, using DOS's
// describe call. Returns false and sets status when the file cannot be
// looked at for a reason other than that no file has the name.
bool LookAt(pc::Machine& machine, const std::string& name, FileLook& look,
            FileStatus& status);

// An exclusive lock on the whole file that a name stands for. A writer holds
// it from the time it reads the file until it renames the replacement over
// the name. Every writer of setup takes this lock, and so does any other
// program that takes record locks, so two writers never both read the old
// file.
//
// DOS refuses at once a lock that another process holds (INT 21h AH=5Ch,
// lock violation). The lock is therefore tried again every kRetryMs on the
// BIOS clock (INT 1Ah AH=00h, with INT 15h AH=86h between two tries), for at
// most the given number of seconds. The lock is on the file, not on the
// name: once the lock is held, the name is looked at again. If a rename put
// another file there in the meantime (the new file of another writer), that
// file is locked instead.
class FileLock {
 public:
  static constexpr uint32_t kRetryMs = 50;

  enum class Result {
    kLocked,    // The lock is held; look() describes the locked file.
    kMissing,   // No file has the name. Nothing is held.
    kNoLocks,   // The file system cannot lock. Nothing is held.
    kGaveUp,    // Ctrl-Break was typed during the wait. Nothing is held.
    kTimedOut,  // Another program held the lock for the whole wait.
    kFailed,    // The file cannot be opened for update (see status()). The
                // writer goes on without the lock; its own steps then meet
                // the refusal and report it.
  };

  explicit FileLock(Bios& bios) : bios_(bios) {}
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock() { Release(); }

  // Makes Ctrl-Break (and Ctrl-C) typed during the wait give it up. Other
  // keys typed during the wait are dropped. waiting is called once, when
  // another program is found holding the lock, so that the caller can say
  // so.
  void GiveUpByBreak(std::function<void()> waiting) {
    breakGivesUp_ = true;
    waiting_ = std::move(waiting);
  }

  Result Acquire(const std::string& name, int waitSeconds);
  // Describes the locked file as it was when the lock was taken.
  const FileLook& look() const { return look_; }
  FileStatus status() const { return status_; }
  // Releases the lock and closes the file. Does nothing when no lock is
  // held.
  void Release();

 private:
  // Closes the file if it is open.
  void Close();
  // Returns true when a key that gives up the wait was typed.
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
