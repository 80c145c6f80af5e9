#include <cctype>

#include "console/file_report.h"
#include "setup/spec_files.h"
#include "setup/value_lines.h"

namespace setup {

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
  // What is at the name now is what the save may replace; a file that
  // cannot be opened leaves nothing to compare (no save follows).
  expected_ = console::FileLook();
  if (f.status() == console::kFileNotFound) {
    isNew = true;
  } else if (console::FileStatusOk(f)) {
    // The file the save is to replace, unless another changes it.
    expected_.exists = f.Describe(expected_.info);
    // Only a file with nothing in it, or nothing but its end-of-file byte,
    // goes without the question: bytes after a 1Ah are data too.
    bool empty = !f.HoldsData();
    if (f.status() != console::kNoError) {
      // The file could not be read, so it may hold data: never take it for
      // an empty one.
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
    // Only now does the name get the new file; until here it kept the old.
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
        // The user chose to replace a file that changed; the new file was
        // removed before the question, so it is written once more.
        if (!OpenFileForWriting(channel, channel.name())) return false;
        continue;
      case Installed::kFailed:
        // A rename refused for lack of permission (a sticky folder, an
        // append-only file) is no full disk.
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
  // Read back: the file must hold every line end written.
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
  // The new file goes; the file at the name is left as it was.
  Trap(channel);
  channel.Discard();
}

}  // namespace setup
