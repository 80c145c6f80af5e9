#include "console/file_lock.h"

#include "pc/dos.h"
#include "pc/timer_bios.h"

namespace console {
namespace {

constexpr uint16_t kCtrlBreak = 0x0000;
constexpr uint16_t kCtrlC = 0x2E03;

}  // namespace

bool SameLook(const FileLook& a, const FileLook& b) {
  if (a.exists != b.exists) return false;
  return !a.exists || pc::Unchanged(a.info, b.info);
}

bool LookAt(pc::Machine& machine, const std::string& name, FileLook& look,
            FileStatus& status) {
  pc::FileError error = pc::FileError::kNone;
  look = FileLook();
  if (machine.dos().Stat(name, &look.info, &error)) {
    look.exists = true;
    return true;
  }
  if (error == pc::FileError::kNotFound) return true;
  status = StatusOf(error);
  return false;
}

void FileLock::Close() {
  if (handle_ < 0) return;
  // Nothing was written through the handle, so a failed close loses
  // nothing, and the handle is free all the same.
  pc::FileError ignored;
  (void)bios_.machine().dos().Close(handle_, &ignored);
  handle_ = -1;
}

void FileLock::Release() {
  if (handle_ < 0) return;
  // The lock is released before the close. The close would release it too,
  // so a failed unlock loses nothing.
  pc::FileError ignored;
  (void)bios_.machine().dos().Unlock(handle_, 0, pc::Dos::kWholeFile, &ignored);
  Close();
}

bool FileLock::BreakTyped() {
  bool typed = false;
  uint16_t key;
  while (bios_.BiosKeyWaiting(key)) {
    uint8_t character, scanCode;
    bios_.BiosReadKey(character, scanCode);
    if (key == kCtrlBreak || key == kCtrlC) typed = true;
  }
  return typed;
}

FileLock::Result FileLock::Acquire(const std::string& name, int waitSeconds) {
  Release();
  status_ = kNoError;
  look_ = FileLook();
  pc::Dos& dos = bios_.machine().dos();
  const uint32_t wait = pc::TicksInSeconds(waitSeconds);
  const uint32_t start = bios_.BiosTimerTicks();
  // A wait is far shorter than a day, as TicksBetween requires.
  auto waited = [&] { return pc::TicksBetween(start, bios_.BiosTimerTicks()); };
  auto fail = [&](pc::FileError error, Result result) {
    status_ = StatusOf(error);
    Close();
    return result;
  };
  bool told = false;
  // Each pass locks the file that has the name when the pass starts.
  for (;;) {
    pc::FileError error = pc::FileError::kNone;
    if (!dos.Open(name, pc::OpenMode::kUpdate, &handle_, &error)) {
      handle_ = -1;
      if (error == pc::FileError::kNotFound) return Result::kMissing;
      status_ = StatusOf(error);
      return Result::kFailed;
    }
    while (!dos.Lock(handle_, 0, pc::Dos::kWholeFile, &error)) {
      if (error == pc::FileError::kOperation) {
        return fail(pc::FileError::kNone, Result::kNoLocks);
      }
      if (error != pc::FileError::kInUse) return fail(error, Result::kFailed);
      if (breakGivesUp_ && !told) {
        told = true;
        if (waiting_) waiting_();
      }
      if (breakGivesUp_ && BreakTyped()) {
        return fail(pc::FileError::kNone, Result::kGaveUp);
      }
      if (waited() >= wait) {
        return fail(pc::FileError::kInUse, Result::kTimedOut);
      }
      bios_.BiosWait(kRetryMs * 1000);
    }
    pc::FileInfo locked, named;
    if (!dos.Stat(handle_, &locked, &error)) {
      return fail(error, Result::kFailed);
    }
    if (dos.Stat(name, &named, &error) && pc::SameFile(locked, named)) {
      look_ = FileLook{true, locked};
      return Result::kLocked;
    }
    // The file was renamed over or removed during the wait, so the lock is
    // on a file that no longer has the name. Whatever is there now is
    // locked instead, within the same wait.
    Release();
    if (waited() >= wait) {
      return fail(pc::FileError::kInUse, Result::kTimedOut);
    }
  }
}

}  // namespace console
