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

// The file holding the specification the emulator runs with, in the
// current folder.
inline constexpr const char* kSelectionFile = "ZU$$ZI.SET";
// File names are read with room for 40, so at most 39 characters are kept.
inline constexpr int16_t kNameCapacity = 40;
// What the dialogue says before the Erase question when the file at the
// name has changed since it was read (loaded by Modify, or looked at by the
// save).
inline constexpr const char* kChangedSinceRead =
    "The old file has been changed since it was read.";
// The line argument of the key section calls: the section begins at line
// 17 with two lines that the reader skips.
inline constexpr int16_t kKeySectionLine = 18;

// Specification files: loading one (its sixteen value lines and its key
// section), the dialogue that asks where to save, writing a file with its
// read-back check, and ZU$$ZI.SET. Every open, close and name assignment
// runs with error trapping on; failures are reported in the program's own
// words and the user is asked again.
class SpecFiles {
 public:
  explicit SpecFiles(SetupState& state) : s_(state) {}
  SpecFiles(const SpecFiles&) = delete;
  SpecFiles& operator=(const SpecFiles&) = delete;

  // Asks for a file name (kept in screenTitle) until a file opens and reads
  // well; true when it was loaded into the values, the ask flags and the key
  // definitions, false when the user pressed Enter to return to the menu.
  bool LoadSpecification();
  // Reads the value lines and, when they are good, the key section from
  // SpecIn, which is open, then closes it; returns formatOk. The key
  // section makes it false only with a line too long to read (status 15),
  // which anywhere in the file does. With problems, what makes formatOk
  // false is noted there (see ReadValues), and the key section is read for
  // a report: its notes, keys.section().lastRead(), then also tell
  // whether a full table lost definitions.
  bool ReadValueLines(std::vector<ValueProblem>* problems = nullptr);

  // Asks where to save. True when a file is open for writing on SpecOut;
  // false when the user gave up saving, and at once when the file-name
  // line is fixed. An existing file with data is overwritten only after
  // "An old file by that name exists. Erase the old file? (Y/N)"; giving up
  // after changes asks "Okay to lose changes? (Y=Yes N=No)".
  bool SaveDialogue();
  // Opens channel for writing a file that will replace name (a new file
  // beside it; see console::TextFile); reports a failure.
  bool OpenFileForWriting(console::TextFile& channel, const std::string& name);
  // How a file written by WriteSpecification takes the place of the one
  // at its name.
  enum class Replace {
    // Whatever is there: ZU$$ZI.SET, where the last writer wins.
    kAlways,
    // The dialogue's save: under the file's lock (a bounded wait, which
    // Ctrl-Break gives up), only while the name holds what was last read
    // there (SetExpected). After a change, "The old file has been changed
    // since it was read." and the Erase question: "Y" replaces what is
    // there now, "N" writes nothing.
    kAsked,
    // --set, whose caller holds the lock: only while the name holds what
    // was read; after a change nothing is written, and changedSinceRead()
    // says so.
    kIfUnchanged,
  };
  // Writes the specification to channel, which OpenFileForWriting has
  // opened, closes it and reads it back counting its lines; a complete file
  // then replaces the one at the name in one step, as replace says. True
  // when it did. Otherwise the new file is removed and the name keeps the
  // file it had (or none): after a failed write "Diskette full ", after a
  // rename that was refused for lack of permission "FILE ERROR ", after a
  // lock that did not come in time "FILE ERROR " too; nothing more when the
  // user chose not to replace a changed file.
  bool WriteSpecification(console::TextFile& channel,
                          Replace replace = Replace::kAlways);

  // What a save is to replace: the name as it was last read.
  void SetExpected(const console::FileLook& look) { expected_ = look; }
  // After WriteSpecification with Replace::kIfUnchanged: the file at the
  // name had changed, and nothing was written.
  bool changedSinceRead() const { return changedSinceRead_; }
  // The next save compares with no loaded file (a new pass of the menu).
  void ForgetLoadedFile() { hasLoaded_ = false; }
  // How long a save waits for another program's lock on the file.
  void SetLockWait(int seconds) { lockWaitSeconds_ = seconds; }

  // Writes the loaded specification as ZU$$ZI.SET; true on success. A
  // failed write leaves the empty selection there.
  bool SelectForRun();
  // Writes ZU$$ZI.SET as the empty selection: 00h 0Dh 0Ah 1Ah. A failed
  // write is reported as "Diskette full " and leaves ZU$$ZI.SET as it was.
  void ClearSelection();

  // The status of the last write here that failed: that of an open for
  // writing, or kDeviceFull for a file that did not reach the disk whole
  // (which the dialogue reports as "Diskette full "); 0 until one fails.
  console::FileStatus lastFailure() const { return lastFailure_; }

 private:
  // Status := 0 and trapping on: done before each open, close and name
  // assignment.
  static void Trap(console::TextFile& file) {
    console::TrapFileErrors(file, true);
  }
  // The existence test of the save dialogue: true when name may be
  // (over)written. Notes what it found there as the file to replace.
  bool MayWrite(const std::string& name);
  // After a failed write on channel (already closed): the message of why
  // ("Diskette full " for every failed write), and the new file written on
  // it removed.
  void ReportFailedWrite(console::TextFile& channel,
                         console::FileStatus why = console::kDeviceFull);

  // Writes the specification to channel and reads it back counting its
  // lines; true when the file is complete.
  bool WriteAndReadBack(console::TextFile& channel);
  enum class Installed { kYes, kWithdrawn, kAgain, kFailed };
  // Renames channel's new file over its name as replace says (not
  // kAlways). kWithdrawn: nothing was written, and the user was told what
  // there was to tell; kAgain: the new file was removed before the user was
  // asked (no new file waits beside the old one at a prompt), and the user
  // chose to replace the changed file: it is to be written again; kFailed:
  // the rename failed (channel's status).
  Installed InstallChecked(console::TextFile& channel, Replace replace);
  // True when the file found at name (now) holds no data, or there is none.
  bool HoldsNoData(const std::string& name, const console::FileLook& now);
  // The file at the name has changed since it was read: says so, then asks
  // the Erase question; true for "Y".
  bool AskToReplaceChanged();
  // Whether name stands for the file Modify loaded: the same file, or the
  // same name as typed.
  bool IsLoadedFile(const std::string& name,
                    const console::FileLook& look) const;

  SetupState& s_;
  console::FileStatus lastFailure_ = console::kNoError;
  // The file Modify loaded (the name as typed, and what was there then).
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
