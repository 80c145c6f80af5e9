#ifndef PC_DOS_H_
#define PC_DOS_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "pc/drives.h"
#include "pc/file_error.h"
#include "pc/file_system.h"

namespace pc {

class FrontEnd;

// DOS file services by handle, over a FileSystem. Handles 0, 1 and 2 are
// standard input, output and error; writing to 1 or 2 goes to the front
// end. Opened files get handles from 5 on.
//
// Names are DOS names, with an optional drive: the drives (pc/drives.h)
// make each a host name within its drive's folder, which the file system
// then finds on the host by the rule of pc/dos_names.h. A drive whose
// folder is not a directory now (removed, or never made) has no disk, as
// a drive without one: every name on it fails with kOffline.
//
// The device NUL is DOS's own: a name whose last path part is "NUL", in any
// letter case and with or without an extension ("nul", "NUL.TXT",
// "dir/Nul.x", "A:NUL"), opens without touching a file. It reads as an empty
// file, takes every write, and deleting it does nothing and succeeds; it is
// described as an empty file with device and inode 0. Its drive must be
// ready all the same, as DOS's "A:\NUL" needs a disk in A:. A device is no
// file to create a unique file beside or to rename: both refuse NUL with
// kUnknownDevice.
//
// Every operation that can fail returns false and stores the reason in
// *error (left alone on success).
class Dos {
 public:
  static constexpr int kStdin = 0;
  static constexpr int kStdout = 1;
  static constexpr int kStderr = 2;

  Dos(FileSystem& files, FrontEnd& front_end);
  ~Dos();

  [[nodiscard]] static bool IsNulDevice(const std::string& name);

  // --- Drives ---------------------------------------------------------------
  // Mounts the host folder as drive (0 for A:), with its root as the
  // drive's current directory, as the network redirector's INT 21h
  // AX=5F03h maps a drive letter (or DOSBox's "mount"). The folder is
  // looked at only when a name on the drive is used. Fails with kBadName
  // for a folder that cannot be a drive's (Drives::FolderIsValid).
  [[nodiscard]] bool MountDrive(int drive, const std::string& folder,
                                FileError* error);
  // Select disk (INT 21h AH=0Eh): drive (0 for A:) becomes the current one.
  void SelectDrive(int drive);
  // Get current disk (INT 21h AH=19h).
  int current_drive() const { return drives_.current(); }
  // Change directory (INT 21h AH=3Bh): the folder that path names becomes
  // the current directory of its drive (the current drive stays). Fails
  // with kNotFound when it is no folder, as DOS's "path not found".
  [[nodiscard]] bool ChangeDirectory(const std::string& path, FileError* error);
  const Drives& drives() const { return drives_; }

  [[nodiscard]] bool Open(const std::string& name, OpenMode mode, int* handle,
                          FileError* error);
  [[nodiscard]] bool Seek(int handle, uint32_t offset, FileError* error);
  // Reads up to count bytes; *got < count only at the end of the file.
  [[nodiscard]] bool Read(int handle, uint8_t* buffer, size_t count,
                          size_t* got, FileError* error);
  // Writes all count bytes or fails.
  [[nodiscard]] bool Write(int handle, const uint8_t* data, size_t count,
                           FileError* error);
  [[nodiscard]] bool Write(int handle, const std::string& text,
                           FileError* error);
  // Writes a program's text for the host (a usage, a version, a message)
  // to standard output or error (kStdout or kStderr). Such a write does not
  // fail for the program: the front end keeps the first failure of the run
  // and reports it when the run ends (FrontEnd::WriteStream).
  void WriteStream(int handle, std::string_view text);
  // A seek and a read or write in one step (what a program does with
  // INT 21h AH=42h and then AH=3Fh or 40h), which leaves the handle's file
  // pointer where it was. On the host the bytes go through the very
  // descriptor (pread, pwrite); a write past the end makes the file longer.
  [[nodiscard]] bool ReadAt(int handle, uint32_t offset, uint8_t* buffer,
                            size_t count, size_t* got, FileError* error);
  [[nodiscard]] bool WriteAt(int handle, uint32_t offset, const uint8_t* data,
                             size_t count, FileError* error);

  // Lock and unlock a file region (INT 21h AH=5Ch, AL=00h and 01h), on a
  // file opened for writing. As DOS's, a lock fails at once when another
  // holds an overlapping one (kInUse, DOS's lock violation): a program that
  // wants to wait tries again on its own clock. Where the file system cannot
  // lock, both fail with kOperation, as DOS without file sharing refuses
  // the function. Unlike DOS's, a lock holds off only those who lock too
  // (other programs of this system, and any program that takes a record
  // lock): others' reads and writes go on. Closing the handle gives its
  // locks back. The NUL device takes every lock.
  [[nodiscard]] bool Lock(int handle, uint32_t offset, uint32_t length,
                          FileError* error);
  // The length of a lock on the whole file, as a DOS program takes it: every
  // offset that a 32-bit file pointer reaches.
  static constexpr uint32_t kWholeFile = 0xFFFFFFFF;
  [[nodiscard]] bool Unlock(int handle, uint32_t offset, uint32_t length,
                            FileError* error);
  // Standard output or error (handle 1 or 2) on the console device: the PC
  // characters shown in a PC attribute, as a console driver with colours
  // shows them. On a file or a pipe they are written plain.
  [[nodiscard]] bool WriteInAttribute(int handle, const std::string& text,
                                      uint8_t attribute, FileError* error);

  // IOCTL get device information (INT 21h AX=4400h). A character device has
  // kCharacterDevice set: the console (a standard handle on the user's
  // terminal) with kConsoleInput and kConsoleOutput, NUL with kNulDevice.
  // A file has it clear and its drive (0 for A:) in bits 0 to 5; a
  // standard handle on a host file or pipe gives drive C:.
  static constexpr uint16_t kConsoleInput = 0x0001;
  static constexpr uint16_t kConsoleOutput = 0x0002;
  static constexpr uint16_t kNulDevice = 0x0004;
  static constexpr uint16_t kCharacterDevice = 0x0080;
  [[nodiscard]] bool DeviceInformation(int handle, uint16_t* info,
                                       FileError* error);
  // Makes everything written reach the medium.
  [[nodiscard]] bool Commit(int handle, FileError* error);
  // Describes the open file as it is now, or the file that name stands for
  // now (DOS's get file date and time, AX=5700h, gives the program the
  // stamp of a change); two descriptions tell whether they are the same file
  // (SameFile) and whether it changed in between (Unchanged).
  [[nodiscard]] bool Stat(int handle, FileInfo* info, FileError* error);
  [[nodiscard]] bool Stat(const std::string& name, FileInfo* info,
                          FileError* error);
  // Get file attributes (INT 21h AX=4300h): kDirectoryAttribute for a
  // directory, kArchiveAttribute for a regular file; fails as Stat does for
  // anything else.
  static constexpr uint16_t kDirectoryAttribute = 0x10;
  static constexpr uint16_t kArchiveAttribute = 0x20;
  [[nodiscard]] bool GetAttributes(const std::string& name,
                                   uint16_t* attributes, FileError* error);
  // Frees the handle, also when closing fails.
  [[nodiscard]] bool Close(int handle, FileError* error);
  [[nodiscard]] bool Delete(const std::string& name, FileError* error);

  // A file is replaced whole with these two (FileSystem::CreateBeside and
  // Rename tell the rules): a new file is written beside it, committed and
  // closed, then renamed over its name.
  //
  // Create unique file (INT 21h AH=5Ah), opened for reading and writing;
  // *created is its name. DOS takes a folder and gives the file a name of
  // its own there; this one takes the name of the file to be replaced and
  // makes the new file in that file's folder, with its permissions. The
  // name is the file system's own, which Open, Stat, Delete, Rename and
  // RenameNoReplace take as it is, not as a DOS name, until the file is
  // renamed or deleted.
  [[nodiscard]] bool CreateUnique(const std::string& beside, int* handle,
                                  std::string* created, FileError* error);
  // Rename file (INT 21h AH=56h). Where DOS refuses a new name that an
  // existing file has, this one replaces that file in one step.
  [[nodiscard]] bool Rename(const std::string& from, const std::string& to,
                            FileError* error);
  // Rename as DOS's own: refused (kInUse) when a file has the new name, in
  // one step with the rename (FileSystem::RenameNoReplace).
  [[nodiscard]] bool RenameNoReplace(const std::string& from,
                                     const std::string& to, FileError* error);

  int open_files() const { return static_cast<int>(files_.size()); }
  // Closes every file still open, as DOS does at program end.
  void CloseAll();
  // CloseAll, and the drives as a new machine has them.
  void Reset();

 private:
  struct OpenFile {
    std::unique_ptr<File> file;  // nullptr for the NUL device
    int drive;
  };

  // The host name and drive of a DOS name, or of a file CreateUnique made.
  [[nodiscard]] bool Locate(const std::string& name, std::string* host,
                            int* drive, FileError* error);
  int AddHandle(std::unique_ptr<File> file, int drive);
  // Rename and RenameNoReplace.
  [[nodiscard]] bool Move(const std::string& from, const std::string& to,
                          bool no_replace, FileError* error);
  // *file is nullptr for the NUL device.
  [[nodiscard]] bool Find(int handle, File** file, FileError* error);

  FileSystem& file_system_;
  FrontEnd& front_end_;
  Drives drives_;
  std::map<int, OpenFile> files_;
  // The files CreateUnique made and their drives, by the name it gave out,
  // until they are renamed or deleted.
  std::map<std::string, int> temporaries_;
};

}  // namespace pc

#endif  // PC_DOS_H_
