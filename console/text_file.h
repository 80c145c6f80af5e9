#ifndef CONSOLE_TEXT_FILE_H_
#define CONSOLE_TEXT_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pc/file_error.h"
#include "pc/machine.h"

namespace console {

// The 8-bit status that every text file carries. It uses the numbering of
// pc::FileError, so a code from the file layer is stored unchanged.
using FileStatus = uint8_t;
constexpr FileStatus StatusOf(pc::FileError error) {
  return static_cast<FileStatus>(error);
}
inline constexpr FileStatus kNoError = StatusOf(pc::FileError::kNone);
inline constexpr FileStatus kHardDataError = StatusOf(pc::FileError::kHardData);
inline constexpr FileStatus kDeviceNameError =
    StatusOf(pc::FileError::kDeviceName);
inline constexpr FileStatus kOperationError =  // counts as success
    StatusOf(pc::FileError::kOperation);
inline constexpr FileStatus kFileSystemError =
    StatusOf(pc::FileError::kFileSystem);
inline constexpr FileStatus kDeviceOffline = StatusOf(pc::FileError::kOffline);
inline constexpr FileStatus kLostFile = StatusOf(pc::FileError::kLostFile);
inline constexpr FileStatus kFileNameError = StatusOf(pc::FileError::kBadName);
inline constexpr FileStatus kDeviceFull = StatusOf(pc::FileError::kDeviceFull);
inline constexpr FileStatus kUnknownDevice =
    StatusOf(pc::FileError::kUnknownDevice);
inline constexpr FileStatus kFileNotFound = StatusOf(pc::FileError::kNotFound);
inline constexpr FileStatus kProtectedFile =
    StatusOf(pc::FileError::kProtected);
inline constexpr FileStatus kFileInUse = StatusOf(pc::FileError::kInUse);
inline constexpr FileStatus kFileNotOpen = StatusOf(pc::FileError::kNotOpen);
inline constexpr FileStatus kDataFormatError =
    StatusOf(pc::FileError::kDataFormat);
inline constexpr FileStatus kLineTooLong =
    StatusOf(pc::FileError::kLineTooLong);

// The most characters a line may hold when it is read (64 KiB), its line end
// not counted.
inline constexpr int kLongestLine = 65536;

// A text file of setup: either a channel on a DOS file (a name is assigned,
// then it is opened for reading or for writing) or the console output.
//
// Lines end with 0Dh 0Ah. On reading, a carriage return ends a line and a
// line feed right after it is passed over; a 1Ah byte ends the data. A line
// may hold at most kLongestLine characters, and a line feed without a
// carriage return before it counts as one of them. A read that would go
// beyond them fails with status 15 (line too long), so that a file without
// line ends, such as a large sparse file, is not read to its end in search
// of a line end. A disk file opened for writing gets one 1Ah at its close;
// the NUL device gets none.
// File names are DOS names, with an optional drive (pc/dos.h); the DOS
// device NUL (any letter case, with or without extension, folder or drive)
// reads as empty and takes every write.
//
// Status. A failing operation leaves its code in status(). A later failure
// replaces only a status of 0 or 3, so the first real failure stays until
// TrapFileErrors clears it. Nothing is thrown and nothing ends the program,
// whether or not the trap switch is on: the switch is kept and can be read,
// but the program logic has no way to stop in the middle of a run. While the
// status is not 0, the reading operations do nothing: they do not move in
// the file, AtEndOfLine and AtEndOfFile repeat the answers they last gave
// (true before any answer since the open), and CurrentChar and ReadChar
// return a blank. While the status is not acceptable (0 or 3), writes do
// nothing. Opening, closing, assigning and deleting always act.
//
// Writes are kept in a buffer of the channel. They reach the file when the
// buffer fills and at the close, so a failing write may show in the status
// only then, at the close at the latest. Close also makes the data reach
// the medium (DOS commit), so that a failure there shows too.
//
// A disk file is never written in place. OpenForWriting creates a new file
// beside the named one (DOS create unique file), and the named file stays as
// it was until the new file is renamed over it (DOS rename) in one step: at
// the close, when every write and the commit went well; or, when opened with
// Replace::kByInstall, by Install, so that the file can be checked first.
// Until then OpenForReading reads the new file, so that a check reads what
// this channel wrote and not what another process may have put at the name.
// A new file that is not installed is removed: at a close that failed, by
// Discard, by the next OpenForWriting, by Assign and CloseAndDelete, and
// when the channel is destroyed. So a failed or abandoned write leaves no
// trace and the old file intact.
//
// I/O on a closed channel, or in the direction it was not opened for, gives
// status 13 (file not open). Closing a closed channel has no effect.
class TextFile {
 public:
  enum class Kind { kDisk, kConsole };

  // A closed disk channel without a name, or (kConsole) the console output,
  // which writes through BIOS teletype (INT 10h AH=0Eh) and cannot be read,
  // opened or closed.
  explicit TextFile(pc::Machine& machine, Kind kind = Kind::kDisk);
  // An open channel is closed without its end-of-file byte (as DOS closes
  // what a program leaves open), and a new file not yet installed is
  // removed; nothing is reported.
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // --- Status --------------------------------------------------------------
  FileStatus status() const { return status_; }
  bool trapErrors() const { return trap_; }
  // Sets the status to 0 and the trap switch to trapOn, as TrapFileErrors
  // does.
  void ResetStatus(bool trapOn) {
    status_ = kNoError;
    trap_ = trapOn;
  }

  // --- Names, opening and closing ------------------------------------------
  // Gives the channel a name; an open channel is closed first, and a new
  // file not yet installed is discarded.
  void Assign(const std::string& name);
  const std::string& name() const { return name_; }
  // Opens the named file for reading (an open channel is closed first), or
  // the new file written for it while that is not yet installed.
  void OpenForReading();
  // When a new file written on the channel replaces the named one.
  enum class Replace {
    kAtClose,    // at the close that ends the writing
    kByInstall,  // by Install, after the close
  };
  // Opens a new, empty file for writing that will replace the named one
  // (see above; a new file not yet installed is discarded first). NUL is
  // opened as itself.
  void OpenForWriting(Replace replace = Replace::kAtClose);
  // Writes what is buffered (a disk file opened for writing first gets its
  // 1Ah), commits and closes; then, for Replace::kAtClose, installs the new
  // file as Install does.
  void Close();
  // Puts the new file in place of the named one: closes the channel if it
  // is open, then renames the new file over the name. When the rename fails
  // (status), or the status is not acceptable before it, the new file is
  // discarded and the named file stays as it was. Nothing happens without
  // a new file (NUL, or installed already).
  void Install();
  // Does what Install does, but only while no file has the name. The check
  // and the rename are one step (DOS's own rename). When a file has the
  // name, the status becomes 12 (file in use), and the new file is kept, so
  // that it can still be installed or discarded.
  void InstallNew();
  // Closes the channel and removes the new file not yet installed, if any;
  // the named file is never touched.
  void Discard();
  // Calls Close (a new file that the close does not install is removed),
  // then deletes the named file. Only a regular file is deleted: a directory
  // or a device is refused with a status, and NUL is left alone.
  void CloseAndDelete();
  // Stores a description of the file open on the channel in info. The NUL
  // device is described as an empty file with device and inode 0. Returns
  // false, with the failure in the status, when the file cannot be
  // described.
  bool Describe(pc::FileInfo& info);
  bool isOpen() const { return mode_ != Mode::kClosed; }
  bool isConsole() const { return kind_ == Kind::kConsole; }
  // True while a new file written for the name awaits Install or Discard;
  // newFileName() is its name then.
  bool hasNewFile() const { return !newName_.empty(); }
  const std::string& newFileName() const { return newName_; }

  // --- Reading ---------------------------------------------------------------
  // True at the end of the data (end of the file or a 1Ah).
  bool AtEndOfFile();
  // Returns false when the rest of the file, from the current position, is
  // empty or is one 1Ah and nothing more. Returns true otherwise, including
  // when the data after a 1Ah would be lost. Reads as AtEndOfFile does, and
  // returns true (the file may hold data) when it cannot read.
  bool HoldsData();
  // True at a carriage return, and at the end of the data.
  bool AtEndOfLine();
  // Returns the character at the current position, or a blank at the end of
  // a line or of the data. Does not move.
  char CurrentChar();
  // Returns CurrentChar, then moves past it: past one character, or, at the
  // end of a line, past the line end (the carriage return and a line feed
  // right after it). At the end of the data, the position stays.
  char ReadChar();
  // Moves to the start of the next line (or to the end of the data).
  void SkipLine();
  // Reads an integer. Skips blanks and tabs on the line, then takes up to 30
  // characters from the digits, "+", "-", "#", A-F and a-f, and converts
  // them (ConvertInteger, integer_read.h) to a value in -32767..32767. When
  // they do not convert (also when none were taken), sets status 14,
  // returns false and leaves value unchanged; the characters taken are
  // consumed.
  bool ReadInteger(int16_t& value);

  // The next four members serve reports on a file being read. They change
  // nothing in the reading.
  //
  // The number of the line that holds the position, counted from 1 at the
  // open as an editor counts lines: each line feed ends a line, and so does
  // a carriage return that no line feed follows.
  int line() const { return line_; }
  // The number (counted as line() counts) of the line where the current line
  // of the reading began. After status 15, this is where the line that was
  // too long began.
  int lineStart() const { return lineStart_; }
  // Whether a line feed without a carriage return before it has been read
  // since the open. Lines ended that way are not lines here.
  bool sawBareLineFeed() const { return bareLineFeed_; }
  // The characters that the last ReadInteger took.
  const std::string& lastIntegerText() const { return integerText_; }

  // --- Writing ---------------------------------------------------------------
  void Write(char c);
  void Write(std::string_view text);
  void Write(int) = delete;  // numbers go through WriteDecimal
  // Writes n in decimal without padding, with "-" before a negative number.
  void WriteDecimal(int n);
  // Writes a line end: 0Dh 0Ah (on the console, a carriage return and a line
  // feed).
  void WriteLineEnd();
  // Writes text, then a line end.
  void WriteLine(std::string_view text = {});

 private:
  enum class Mode { kClosed, kReading, kWriting };
  static constexpr size_t kBufferSize = 512;

  // Records a failure (see the status rules above).
  void Fail(FileStatus code);
  void Fail(pc::FileError error) { Fail(StatusOf(error)); }
  bool Acceptable() const {
    return status_ == kNoError || status_ == kOperationError;
  }
  // Opens name for reading, or (kCreate) a new file beside name_.
  void Open(const std::string& name, pc::OpenMode mode);
  // Deletes the new file, if any, and forgets it; a failure is recorded.
  void DeleteNewFile();
  // Implements Install and InstallNew.
  void InstallAs(bool onlyIfFree);
  // Returns true when a read may act: the status is 0 and the channel is
  // open for reading.
  bool ReadAllowed();
  // Returns the byte at the position when a read may act and the byte has
  // already been read ahead (the common case, answered at once). Returns -1
  // otherwise.
  int ReadyByte() const {
    if (status_ != kNoError || mode_ != Mode::kReading ||
        readPos_ >= buffer_.size()) {
      return -1;
    }
    return buffer_.data()[readPos_];
  }
  // Returns the byte at offset ahead from the current position, or -1 past
  // the end of the data. Reads more of the file as needed.
  int Peek(size_t ahead = 0);
  void Consume(size_t count);
  // Consumes the bytes read ahead up to the next carriage return or 1Ah.
  // There is at least one such byte, and the first is neither.
  void PassLineText();
  bool Flush();
  void WriteBytes(const char* data, size_t count);

  pc::Machine& machine_;
  const Kind kind_;
  std::string name_;
  // The new file written for name_, not yet installed; empty when none.
  std::string newName_;
  bool installAtClose_ = false;
  Mode mode_ = Mode::kClosed;
  int handle_ = -1;
  FileStatus status_ = kNoError;
  bool trap_ = false;
  bool lastEof_ = true;
  bool lastEoln_ = true;
  std::vector<uint8_t> buffer_;  // The bytes read ahead or not yet written.
  size_t readPos_ = 0;
  bool fileEnded_ = false;  // The file has no more bytes to read.
  int line_ = 1;
  int lineStart_ = 1;
  int column_ = 0;         // The characters of the line read so far.
  int lastConsumed_ = -1;  // The byte read last.
  bool bareLineFeed_ = false;
  std::string integerText_;
};

// Sets the status to 0 and the trap switch to the value of on (setup always
// passes true).
inline void TrapFileErrors(TextFile& file, bool on) { file.ResetStatus(on); }
// True when the status is 0 or 3.
inline bool FileStatusOk(const TextFile& file) {
  return file.status() == kNoError || file.status() == kOperationError;
}

}  // namespace console

#endif  // CONSOLE_TEXT_FILE_H_
