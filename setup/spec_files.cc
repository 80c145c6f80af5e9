#include "setup/spec_files.h"

#include <cctype>

#include "console/file_lock.h"
#include "console/file_report.h"
#include "setup/value_lines.h"

namespace setup {
namespace {

// More rounds than the user of a dialogue or a race to create the file
// ever needs. A file that keeps changing under a program that takes no
// lock ends the save after them.
constexpr int kMostRounds = 100;

constexpr const char* kWaiting =
    "The file is locked by another program. Waiting...";

}  // namespace

bool SpecFiles::LoadSpecification() {
  hasLoaded_ = false;
  console::TextFile& out = s_.con.output();
  for (;;) {
    out.WriteLineEnd();
    for (;;) {
      Trap(s_.SpecIn);
      s_.SpecIn.Close();
      out.Write("Enter filename");
      out.Write(" (or press Enter to return");
      out.WriteLineEnd();
      out.Write("to Function Selection Menu): ");
      s_.con.reader().ReadAnswerLine(kNameCapacity, s_.screenTitle);
      if (s_.screenTitle.empty()) return false;
      Trap(s_.SpecIn);
      s_.SpecIn.Assign(s_.screenTitle);
      Trap(s_.SpecIn);
      s_.SpecIn.OpenForReading();
      if (console::ReportFileError(s_.con.output(), s_.SpecIn)) break;
    }
    // The description of the file as it was when it was read, which a save
    // over it compares with. Without it, the save compares only with what
    // it looks at itself.
    pc::FileInfo info;
    const bool described = s_.SpecIn.Describe(info);
    Trap(s_.SpecIn);
    if (ReadValueLines()) {
      hasLoaded_ = described;
      loadedName_ = s_.screenTitle;
      loaded_ = console::FileLook{true, info};
      return true;
    }
    out.WriteLineEnd();
    out.Write("Data not in correct format in file ");
    out.Write(s_.screenTitle);
    out.WriteLineEnd();
    out.WriteLineEnd();
  }
}

bool SpecFiles::ReadValueLines(std::vector<ValueProblem>* problems) {
  bool formatOk = ReadValues(s_.SpecIn, s_.values, s_.askFlags, problems);
  // A file that is refused for its values is refused whatever follows
  // them, so its key section is not read; it may be gigabytes long.
  if (formatOk) {
    s_.keys.ReadKeySection(s_.SpecIn, kKeySectionLine,
                           /*forReport=*/problems != nullptr);
  }
  // A line too long to read leaves the file unread from there on.
  if (s_.SpecIn.status() == console::kLineTooLong) formatOk = false;
  Trap(s_.SpecIn);
  s_.SpecIn.Close();
  return formatOk;
}

bool SpecFiles::SaveDialogue() {
  if (!s_.askFlags[kSaveFileNameLine]) return false;
  s_.values.saveFileName = "NUL";
  console::TextFile& out = s_.con.output();
  out.WriteLineEnd();
  std::string name;
  for (;;) {
    out.Write(QuestionText(kSaveFileNameLine));
    out.Write(" (or press Enter to return");
    out.WriteLineEnd();
    out.Write("to Function Selection Menu): ");
    s_.con.reader().ReadAnswerLine(kNameCapacity, name);
    if (name.empty()) {
      char lose = 'Y';
      if (s_.answers.changesMade()) {
        lose = 'N';
        s_.answers.AskConfirm("Okay to lose changes? (Y=Yes N=No)", lose);
      }
      if (lose == 'Y') return false;
    } else if (MayWrite(name) && OpenFileForWriting(s_.SpecOut, name)) {
      return true;
    }
  }
}

bool SpecFiles::MayWrite(const std::string& name) {
  console::TextFile& f = s_.SpecOut;
  Trap(f);
  f.Close();
  Trap(f);
  f.Assign(name);
  Trap(f);
  f.OpenForReading();
  bool isNew = false;
  // What is at the name now is what the save may replace. A file that
  // cannot be opened leaves nothing to compare with (no save follows).
  expected_ = console::FileLook();
  if (f.status() == console::kFileNotFound) {
    isNew = true;
  } else if (console::FileStatusOk(f)) {
    // This is the file that the save is to replace, unless another program
    // changes it.
    expected_.exists = f.Describe(expected_.info);
    // Only a file with nothing in it, or nothing but its end-of-file byte,
    // is overwritten without the question. Bytes after a 1Ah are data too.
    bool empty = !f.HoldsData();
    if (f.status() != console::kNoError) {
      // The file could not be read, so it may hold data and is never taken
      // for an empty one.
      console::ReportFileError(s_.con.output(), f);
    } else if (empty) {
      isNew = true;
    } else {
      if (hasLoaded_ && IsLoadedFile(name, expected_) &&
          !console::SameLook(expected_, loaded_)) {
        s_.con.output().WriteLineEnd();
        s_.con.output().WriteLine(kChangedSinceRead);
      }
      char erase = 'N';
      s_.answers.AskConfirm(
          "An old file by that name exists. Erase the old file? (Y/N)", erase);
      isNew = erase == 'Y';
    }
  } else {
    console::ReportFileError(s_.con.output(), f);
  }
  Trap(f);
  f.Close();
  return isNew;
}

bool SpecFiles::OpenFileForWriting(console::TextFile& channel,
                                   const std::string& name) {
  Trap(channel);
  channel.Close();
  Trap(channel);
  channel.Assign(name);
  Trap(channel);
  // The file is checked before it replaces the one at the name.
  channel.OpenForWriting(console::TextFile::Replace::kByInstall);
  if (console::FileStatusOk(channel)) return true;
  lastFailure_ = channel.status();
  s_.con.output().WriteLineEnd();
  console::ReportFileError(s_.con.output(), channel);
  Trap(channel);
  channel.Close();
  return false;
}

bool SpecFiles::WriteSpecification(console::TextFile& channel,
                                   Replace replace) {
  changedSinceRead_ = false;
  for (;;) {
    if (!WriteAndReadBack(channel)) {
      ReportFailedWrite(channel);
      return false;
    }
    // Only now does the name get the new file. Until here, it kept the old
    // one.
    Installed installed = Installed::kFailed;
    if (replace == Replace::kAlways) {
      Trap(channel);
      channel.Install();
      if (console::FileStatusOk(channel)) installed = Installed::kYes;
    } else {
      installed = InstallChecked(channel, replace);
    }
    switch (installed) {
      case Installed::kYes:
        return true;
      case Installed::kWithdrawn:
        return false;
      case Installed::kAgain:
        // The user chose to replace a file that changed. The new file was
        // removed before the question, so it is written once more.
        if (!OpenFileForWriting(channel, channel.name())) return false;
        continue;
      case Installed::kFailed:
        // A rename that was refused for lack of permission (in a sticky
        // folder, or of an append-only file) is not reported as a full
        // disk.
        ReportFailedWrite(channel, channel.status() == console::kProtectedFile
                                       ? console::kProtectedFile
                                       : console::kDeviceFull);
        return false;
    }
  }
}

bool SpecFiles::WriteAndReadBack(console::TextFile& channel) {
  WriteValueLines(channel, s_.values, s_.askFlags);
  s_.con.guarded().SetLinesWritten(kValueCount);
  if (console::FileStatusOk(channel)) {
    s_.keys.WriteKeySection(channel, kKeySectionLine);
  }
  if (console::FileStatusOk(channel)) {
    Trap(channel);
    channel.Close();
  }
  bool ok = console::FileStatusOk(channel);
  Trap(channel);
  channel.Close();
  if (!ok) return false;
  // Reads the file back: it must hold every line end that was written.
  Trap(channel);
  channel.OpenForReading();
  int16_t unread = s_.con.guarded().linesWritten();
  // Reads act only at status 0, so the loop stops at any other status.
  while (channel.status() == console::kNoError && !channel.AtEndOfFile()) {
    channel.SkipLine();
    --unread;
  }
  ok = unread == 0;
  Trap(channel);
  channel.Close();
  return ok;
}

bool SpecFiles::IsLoadedFile(const std::string& name,
                             const console::FileLook& look) const {
  if (look.exists && pc::SameFile(look.info, loaded_.info)) return true;
  if (name.size() != loadedName_.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(name[i])) !=
        std::toupper(static_cast<unsigned char>(loadedName_[i]))) {
      return false;
    }
  }
  return true;
}

void SpecFiles::ReportFailedWrite(console::TextFile& channel,
                                  console::FileStatus why) {
  lastFailure_ = why;
  console::TextFile& out = s_.con.output();
  out.WriteLineEnd();
  out.Write(console::FileErrorMessage(why));
  out.WriteLineEnd();
  out.WriteLineEnd();
  // The new file is removed, and the file at the name is left as it was.
  Trap(channel);
  channel.Discard();
}

// The last step of a save that must not undo a change by another program:
// the new file takes the name only while the name holds what was read.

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
    // lock), the name is looked at as it stands.
    console::FileStatus status = console::kNoError;
    if (!looked && !console::LookAt(s_.con.machine(), name, now, status)) {
      ReportFailedWrite(channel, status);
      return Installed::kWithdrawn;
    }
    if (console::SameLook(now, expected_)) {
      Trap(channel);
      // Where there was no file, none may have come in the meantime, so
      // the test and the rename are one step.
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
        return Installed::kFailed;  // The caller reports the failure.
      }
      continue;  // A file has come, and the next round finds it changed.
    }
    lock.Release();
    if (replace == Replace::kIfUnchanged) {
      changedSinceRead_ = true;
      Trap(channel);
      channel.Discard();
      return Installed::kWithdrawn;
    }
    // Replacing a file that now holds no data (or no file at all) loses
    // nothing. For any other file, the user decides, and no new file is
    // left waiting while the user does.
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
  // This is the same test as the existence test of the save. SpecOut holds
  // the new file, so another channel looks at the file.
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

bool SpecFiles::SelectForRun() {
  if (!OpenFileForWriting(s_.SpecOut, kSelectionFile)) return false;
  if (WriteSpecification(s_.SpecOut)) return true;
  ClearSelection();
  return false;
}

void SpecFiles::ClearSelection() {
  console::TextFile& f = s_.SpecOut;
  if (!OpenFileForWriting(f, kSelectionFile)) return;
  if (console::FileStatusOk(f)) f.Write('\0');
  if (console::FileStatusOk(f)) f.WriteLineEnd();
  // The bytes reach the file at the close, so a failed write shows there.
  bool ok = console::FileStatusOk(f);
  if (ok) {
    Trap(f);
    f.Close();
    ok = console::FileStatusOk(f);
  }
  Trap(f);
  f.Close();
  if (ok) {
    Trap(f);
    f.Install();
    ok = console::FileStatusOk(f);
  }
  // The failure is reported as a failed write of a specification is, and
  // ZU$$ZI.SET stays as it was.
  if (!ok) {
    ReportFailedWrite(f, f.status() == console::kProtectedFile
                             ? console::kProtectedFile
                             : console::kDeviceFull);
  }
}

}  // namespace setup
