#ifndef SETUP_SPEC_FILES_H_
#define SETUP_SPEC_FILES_H_

#include <cstdint>
#include <string>
#include <vector>

#include "console/file_lock.h"
#include "console/text_file.h"
#include "setup/setup_state.h"
#include "setup/value_lines.h"

namespace setup {

// The file in the current folder that holds the specification that the
// emulator runs with.
inline constexpr const char* kSelectionFile = "ZU$$ZI.SET";
// File names are read with room for 40, so at most 39 characters are kept.
inline constexpr int16_t kNameCapacity = 40;
// The message that the dialogue writes before the Erase question when the
// file at the name has changed since it was read (loaded by Modify, or
// looked at by the save).
inline constexpr const char* kChangedSinceRead =
    "The old file has been changed since it was read.";
// The line argument of the key section calls. The section begins at line 17
// with two lines that the reader skips.
inline constexpr int16_t kKeySectionLine = 18;

// Specification files: loading one (its sixteen value lines and its key
// section), the dialogue that asks where to save, writing a file with its
// read-back check, and ZU$$ZI.SET. Every open, close and name assignment
// runs with error trapping on. Failures are reported in the words of the
// program itself, and the user is asked again.
class SpecFiles {
 public:
  explicit SpecFiles(SetupState& state) : s_(state) {}
  SpecFiles(const SpecFiles&) = delete;
  SpecFiles& operator=(const SpecFiles&) = delete;

  // Asks for a file name (kept in screenTitle) until a file opens and reads
  // well. Returns true when the file was loaded into the values, the ask
  // flags and the key definitions, and false when the user pressed Enter to
  // return to the menu.
  bool LoadSpecification();
  // Reads the value lines from SpecIn, which is open, and, when they are
  // good, the key section; then closes SpecIn. Returns formatOk. The key
  // section makes formatOk false only with a line too long to read (status
  // 15), as such a line does anywhere in the file. When problems is given,
  // what makes formatOk false is noted there (see ReadValues), and the key
  // section is read for a report: its notes, keys.section().lastRead(), then
  // also tell whether a full table lost definitions.
  bool ReadValueLines(std::vector<ValueProblem>* problems = nullptr);

  // Asks where to save. Returns true when a file is open for writing on
  // SpecOut. Returns false when the user gave up saving, and at once when
  // the file-name line is fixed. An existing file with data is overwritten
  // only after "An old file by that name exists. Erase the old file? (Y/N)".
  // Giving up after changes asks "Okay to lose changes? (Y=Yes N=No)".
  bool SaveDialogue();
  // Opens channel for writing a file that will replace name (a new file
  // beside it; see console::TextFile). Reports a failure.
  bool OpenFileForWriting(console::TextFile& channel, const std::string& name);
  // How a file written by WriteSpecification takes the place of the file at
  // its name.
  enum class Replace {
    // Replaces whatever is there. Used for ZU$$ZI.SET, where the last writer
    // wins.
    kAlways,
    // The save of the dialogue. It replaces the file under the lock of the
    // file (with a bounded wait that Ctrl-Break gives up), and only while the
    // name holds what was last read there (SetExpected). After a change, it
    // writes "The old file has been changed since it was read." and asks the
    // Erase question: "Y" replaces what is there now, and "N" writes
    // nothing.
    kAsked,
    // The save of --set, whose caller holds the lock. It replaces the file
    // only while the name holds what was read. After a change, nothing is
    // written, and changedSinceRead() says so.
    kIfUnchanged,
  };
  // Writes the specification to channel, which OpenFileForWriting has
  // opened, closes it, and reads it back, counting its lines. A complete
  // file then replaces the file at the name in one step, as replace says.
  // Returns true when it did. Otherwise the new file is removed, the name
  // keeps the file it had (or none), and a message is written:
  // "Diskette full " after a failed write, "FILE ERROR " after a rename that
  // was refused for lack of permission, and "FILE ERROR " too after a lock
  // that did not come in time. Nothing more is written when the user chose
  // not to replace a changed file.
  bool WriteSpecification(console::TextFile& channel,
                          Replace replace = Replace::kAlways);

  // Sets what a save is to replace: the name as it was last read.
  void SetExpected(const console::FileLook& look) { expected_ = look; }
  // True after WriteSpecification with Replace::kIfUnchanged when the file
  // at the name had changed and nothing was written.
  bool changedSinceRead() const { return changedSinceRead_; }
  // Makes the next save compare with no loaded file (for a new pass of the
  // menu).
  void ForgetLoadedFile() { hasLoaded_ = false; }
  // Sets how long a save waits for another program to release its lock on
  // the file.
  void SetLockWait(int seconds) { lockWaitSeconds_ = seconds; }

  // Writes the loaded specification as ZU$$ZI.SET and returns true on
  // success. A failed write leaves the empty selection there.
  bool SelectForRun();
  // Writes ZU$$ZI.SET as the empty selection: 00h 0Dh 0Ah 1Ah. A failed
  // write is reported as "Diskette full " and leaves ZU$$ZI.SET as it was.
  void ClearSelection();

  // The status of the last write here that failed. This is the status of a
  // failed open for writing, or kDeviceFull for a file that did not reach
  // the disk whole (which the dialogue reports as "Diskette full "). It is
  // 0 until a write fails.
  console::FileStatus lastFailure() const { return lastFailure_; }

 private:
  // Sets the status to 0 and turns trapping on. This is done before each
  // open, close and name assignment.
  static void Trap(console::TextFile& file) {
    console::TrapFileErrors(file, true);
  }
  // The existence test of the save dialogue. Returns true when name may be
  // written or overwritten, and notes what it found there as the file to
  // replace.
  bool MayWrite(const std::string& name);
  // Handles a failed write on channel, which is already closed. Writes the
  // message for why ("Diskette full " for every failed write) and removes
  // the new file written on the channel.
  void ReportFailedWrite(console::TextFile& channel,
                         console::FileStatus why = console::kDeviceFull);

  // Writes the specification to channel and reads it back, counting its
  // lines. Returns true when the file is complete.
  bool WriteAndReadBack(console::TextFile& channel);
  enum class Installed { kYes, kWithdrawn, kAgain, kFailed };
  // Renames the new file of channel over its name as replace says (which is
  // not kAlways). The result is one of these:
  // - kWithdrawn: nothing was written, and the user was told what there was
  //   to tell.
  // - kAgain: the new file was removed before the user was asked (no new
  //   file waits beside the old one while a prompt is shown), and the user
  //   chose to replace the changed file, so it is to be written again.
  // - kFailed: the rename failed (see the status of channel).
  Installed InstallChecked(console::TextFile& channel, Replace replace);
  // Returns true when the file found at name (described by now) holds no
  // data, or when there is no file.
  bool HoldsNoData(const std::string& name, const console::FileLook& now);
  // Called when the file at the name has changed since it was read. Says
  // so, then asks the Erase question, and returns true for "Y".
  bool AskToReplaceChanged();
  // Returns whether name stands for the file that Modify loaded: the same
  // file, or the same name as typed.
  bool IsLoadedFile(const std::string& name,
                    const console::FileLook& look) const;

  SetupState& s_;
  console::FileStatus lastFailure_ = console::kNoError;
  // The file that Modify loaded: the name as typed, and what was there then.
  bool hasLoaded_ = false;
  std::string loadedName_;
  console::FileLook loaded_;
  // What the save is to replace.
  console::FileLook expected_;
  bool changedSinceRead_ = false;
  int lockWaitSeconds_ = console::kLockWaitSeconds;
};

}  // namespace setup

#endif  // SETUP_SPEC_FILES_H_
