#include "console/file_lock.h"

#include "pc/dos.h"

namespace console {
namespace {

// The whole file, as a DOS program locks it: every offset that a 32-bit
// file pointer reaches.
constexpr uint32_t kWholeFile = 0xFFFFFFFF;
// The BIOS timer: 1193182 / 65536 ticks a second, counted from midnight
// and starting again after 1800B0h.
constexpr uint32_t kTicksPerDay = 0x1800B0;
constexpr uint64_t kTimerCountsPerSecond = 1193182;
constexpr uint16_t kCtrlBreak = 0x0000;
constexpr uint16_t kCtrlC = 0x2E03;

uint32_t TicksInSeconds(int seconds) {
  return static_cast<uint32_t>(
      (static_cast<uint64_t>(seconds) * kTimerCountsPerSecond + 65535) / 65536);
}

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
  pc::FileError ignored;
  bios_.machine().dos().Close(handle_, &ignored);
  handle_ = -1;
}

void FileLock::Release() {
  if (handle_ < 0) return;
  // Given back before the close, which would give it back too.
  pc::FileError ignored;
  bios_.machine().dos().Unlock(handle_, 0, kWholeFile, &ignored);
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
  const uint32_t wait = TicksInSeconds(waitSeconds);
  const uint32_t start = bios_.BiosTimerTicks();
  // The count starts again at midnight; a wait is far shorter than a day.
  auto waited = [&] {
    return (bios_.BiosTimerTicks() + kTicksPerDay - start) % kTicksPerDay;
  };
  auto fail = [&](pc::FileError error, Result result) {
    status_ = StatusOf(error);
    Close();
    return result;
  };
  bool told = false;
  // Each pass locks the file that has the name at its start.
  for (;;) {
    pc::FileError error = pc::FileError::kNone;
    if (!dos.Open(name, pc::OpenMode::kUpdate, &handle_, &error)) {
      handle_ = -1;
      if (error == pc::FileError::kNotFound) return Result::kMissing;
      status_ = StatusOf(error);
      return Result::kFailed;
    }
    while (!dos.Lock(handle_, 0, kWholeFile, &error)) {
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
    // Renamed over or removed while this waited: the lock is on a file
    // that is no longer the name's. Whatever is there now is locked
    // instead, within the same wait.
    Release();
    if (waited() >= wait) {
      return fail(pc::FileError::kInUse, Result::kTimedOut);
    }
  }
}

}  // namespace console
