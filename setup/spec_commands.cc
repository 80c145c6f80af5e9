#include "setup/spec_commands.h"

#include "console/console.h"
#include "console/file_lock.h"
#include "setup/edit_flow.h"
#include "setup/setup_state.h"
#include "setup/spec_check.h"
#include "setup/spec_files.h"
#include "setup/spec_text.h"

namespace setup {
namespace {

// One run of a command, with the state of the program as the reset of the
// menu leaves it.
class Command {
 public:
  Command(pc::Machine& machine, std::string_view name)
      : machine_(machine),
        name_(name),
        con_(machine),
        state_(con_),
        files_(state_) {
    Reset();
  }

  // Puts the state of the program back as the reset of the menu leaves it.
  void Reset() { EditFlow(state_, files_).ResetToDefaults(); }

  // Loads file and reports what the loader found. Returns 0 when the file
  // loaded, and, with missingIsNew, also when it does not exist (the
  // defaults then stay). Otherwise returns the exit status.
  int Load(const std::string& file, bool missingIsNew) {
    const LoadReport report = LoadForReport(machine_, state_, file);
    if (report.result == LoadReport::Result::kCannotOpen && missingIsNew &&
        report.status == console::kFileNotFound) {
      return 0;
    }
    for (const std::string& line : report.lines) Complain(line);
    switch (report.result) {
      case LoadReport::Result::kLoaded:
        return 0;
      case LoadReport::Result::kCannotOpen:
        return 1;
      case LoadReport::Result::kRefused:
      case LoadReport::Result::kEmptySelection:
        break;
    }
    Complain(file + ": not a valid specification file");
    return kNotValidStatus;
  }

  // Writes a message on standard error, after the name of the program.
  void Complain(const std::string& text) {
    machine_.dos().WriteStream(pc::Dos::kStderr, name_ + ": " + text + "\n");
  }
  void Print(const std::string& text) {
    machine_.dos().WriteStream(pc::Dos::kStdout, text);
  }
  // Reports a failed write of file in the words of the program.
  int WriteFailed(const std::string& file) {
    Complain(file +
             ": cannot be written: " + FileMessage(files_.lastFailure()));
    return kWriteFailedStatus;
  }

  SetupState& state() { return state_; }
  SpecFiles& files() { return files_; }
  console::Console& console() { return con_; }
  pc::Machine& machine() { return machine_; }

 private:
  pc::Machine& machine_;
  const std::string name_;
  console::Console con_;
  SetupState state_;
  SpecFiles files_;
};

}  // namespace

int RunShow(pc::Machine& machine, const std::string& file,
            std::string_view name) {
  Command command(machine, name);
  if (int status = command.Load(file, false)) return status;
  SetupState& s = command.state();
  std::string text;
  for (const std::string& line :
       SpecLines(s.values, s.askFlags, s.keys.table().Definitions())) {
    text += line + "\n";
  }
  command.Print(text);
  return 0;
}

std::string LockHeldText(int seconds) {
  if (seconds == 0) return "locked by another program; nothing written";
  return "still locked by another program after " + std::to_string(seconds) +
         (seconds == 1 ? " second" : " seconds") + "; nothing written";
}

namespace {

// The number of attempts of a --set whose file keeps changing under it.
// Only a program that takes no lock, or one that creates the file at the
// same moment, makes it try again.
constexpr int kSetAttempts = 100;

// Does one read-modify-write of file under its lock. Returns 0 when it is
// done, another status to end with, or -1 when the file changed in the
// meantime.
int SetOnce(Command& command, const std::vector<std::string>& entries,
            const std::string& file, int lockWait) {
  command.Reset();
  console::FileLock lock(command.console().bios());
  console::FileLook read;
  switch (lock.Acquire(file, lockWait)) {
    case console::FileLock::Result::kTimedOut:
      command.Complain(file + ": " + LockHeldText(lockWait));
      return kWriteFailedStatus;
    case console::FileLock::Result::kLocked:
      read = lock.look();
      break;
    case console::FileLock::Result::kGaveUp:  // No key gives it up here.
    case console::FileLock::Result::kMissing:
    case console::FileLock::Result::kNoLocks:
    case console::FileLock::Result::kFailed: {
      // Without the lock, the file is looked at as it is before it is read.
      console::FileStatus ignored;
      console::LookAt(command.machine(), file, read, ignored);
      break;
    }
  }
  if (int status = command.Load(file, true)) return status;
  SetupState& s = command.state();
  TerminalValues values = s.values;
  AskFlags askFlags = s.askFlags;
  Definitions definitions = s.keys.table().Definitions();
  const std::vector<std::string> bad =
      SetSpecEntries(entries, values, askFlags, definitions);
  if (!bad.empty()) {
    for (const std::string& line : bad) command.Complain(line);
    return 1;
  }
  s.values = values;
  s.askFlags = askFlags;
  s.keys.table().SetDefinitions(definitions);
  SpecFiles& files = command.files();
  files.SetExpected(read);
  if (files.OpenFileForWriting(s.SpecOut, file) &&
      files.WriteSpecification(s.SpecOut, SpecFiles::Replace::kIfUnchanged)) {
    return 0;
  }
  if (files.changedSinceRead()) return -1;
  return command.WriteFailed(file);
}

}  // namespace

int RunSet(pc::Machine& machine, const std::vector<std::string>& entries,
           const std::string& file, std::string_view name, int lockWait) {
  Command command(machine, name);
  for (int attempt = 0; attempt < kSetAttempts; ++attempt) {
    const int status = SetOnce(command, entries, file, lockWait);
    if (status >= 0) return status;
  }
  command.Complain(file +
                   ": changed by another program during the write; nothing "
                   "written");
  return kWriteFailedStatus;
}

int RunSelect(pc::Machine& machine, const std::string& file,
              std::string_view name) {
  Command command(machine, name);
  if (int status = command.Load(file, false)) return status;
  if (!command.files().SelectForRun()) {
    return command.WriteFailed(kSelectionFile);
  }
  return 0;
}

}  // namespace setup
