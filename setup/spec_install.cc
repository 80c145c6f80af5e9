// The last step of a save that must not undo another program's change:
// the new file takes the name only while the name holds what was read.
#include "console/file_lock.h"
#include "setup/spec_files.h"

namespace setup {
namespace {

// More rounds than a dialogue's user or a creation race ever needs; a
// file that keeps changing under a program that takes no lock ends it.
constexpr int kMostRounds = 100;

constexpr const char* kWaiting =
    "The file is locked by another program. Waiting...";

}  // namespace

SpecFiles::Installed SpecFiles::InstallChecked(console::TextFile& channel,
                                               Replace replace) {
  // NUL has no new file and nothing to replace.
  if (!channel.hasNewFile()) return Installed::kYes;
  const std::string name = channel.name();
  for (int round = 0; round < kMostRounds; ++round) {
    console::FileLock lock(s_.con.bios());
    console::FileLook now;
    bool looked = false;
    if (replace == Replace::kAsked) {
      lock.GiveUpByBreak([this] {
        s_.con.output().WriteLineEnd();
        s_.con.output().WriteLine(kWaiting);
      });
      switch (lock.Acquire(name, lockWaitSeconds_)) {
        case console::FileLock::Result::kGaveUp:
          Trap(channel);
          channel.Discard();
          return Installed::kWithdrawn;
        case console::FileLock::Result::kTimedOut:
          ReportFailedWrite(channel, console::kFileInUse);
          return Installed::kWithdrawn;
        case console::FileLock::Result::kLocked:
          now = lock.look();
          looked = true;
          break;
        case console::FileLock::Result::kMissing:
        case console::FileLock::Result::kNoLocks:
        case console::FileLock::Result::kFailed:
          break;
      }
    }
    // Without the lock (--set holds its own, or the file system cannot
    // lock) the name is looked at as it stands.
    console::FileStatus status = console::kNoError;
    if (!looked && !console::LookAt(s_.con.machine(), name, now, status)) {
      ReportFailedWrite(channel, status);
      return Installed::kWithdrawn;
    }
    if (console::SameLook(now, expected_)) {
      Trap(channel);
      // Where there was no file, none may have come meanwhile: the rename
      // and that test are one step.
      if (now.exists) {
        channel.Install();
      } else {
        channel.InstallNew();
      }
      if (console::FileStatusOk(channel)) return Installed::kYes;
      console::FileLook after;
      if (now.exists || channel.status() != console::kFileInUse ||
          !console::LookAt(s_.con.machine(), name, after, status) ||
          !after.exists) {
        return Installed::kFailed;  // the caller reports it
      }
      continue;  // a file has come: the next round finds it changed
    }
    lock.Release();
    if (replace == Replace::kIfUnchanged) {
      changedSinceRead_ = true;
      Trap(channel);
      channel.Discard();
      return Installed::kWithdrawn;
    }
    // A file that holds no data now (or none at all) loses nothing; for any
    // other the user decides, with no new file left waiting meanwhile.
    if (HoldsNoData(name, now)) {
      expected_ = now;
      continue;
    }
    Trap(channel);
    channel.Discard();
    if (!AskToReplaceChanged()) return Installed::kWithdrawn;
    expected_ = now;
    return Installed::kAgain;
  }
  ReportFailedWrite(channel, console::kFileInUse);
  return Installed::kWithdrawn;
}

bool SpecFiles::HoldsNoData(const std::string& name,
                            const console::FileLook& now) {
  if (!now.exists) return true;
  // As the save's existence test; SpecOut holds the new file, so another
  // channel looks.
  console::TextFile probe(s_.con.machine());
  Trap(probe);
  probe.Assign(name);
  Trap(probe);
  probe.OpenForReading();
  const bool holdsData = !console::FileStatusOk(probe) || probe.HoldsData();
  Trap(probe);
  probe.Close();
  return !holdsData;
}

bool SpecFiles::AskToReplaceChanged() {
  console::TextFile& out = s_.con.output();
  out.WriteLineEnd();
  out.WriteLine(kChangedSinceRead);
  char erase = 'N';
  s_.answers.AskConfirm(
      "An old file by that name exists. Erase the old file? (Y/N)", erase);
  return erase == 'Y';
}

}  // namespace setup
