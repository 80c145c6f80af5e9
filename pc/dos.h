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

// DOS file services by handle, built on a FileSystem. Handles 0, 1 and 2 are
// standard input, output and error; writes to 1 or 2 go to the front end.
// Opened files get handles from 5 upwards.
//
// Names are DOS names with an optional drive. The drives (pc/drives.h) turn
// each name into a host name within its drive's folder, and the file system
// then finds that name on the host by the rules of pc/dos_names.h. A drive
// whose folder is currently not a directory (because it was removed or never
// made) behaves like a drive without a disk: every name on it fails with
// kOffline.
//
// DOS provides the device NUL itself. A name whose last path part is "NUL",
// in any letter case and with or without an extension ("nul", "NUL.TXT",
// "dir/Nul.x", "A:NUL"), opens without touching a file. NUL reads as an
// empty file and accepts every write; deleting it does nothing and
// succeeds. Stat describes it as an empty file with device and inode 0. A
// name of NUL still fails when its drive is not ready, just as DOS's
// "A:\NUL" needs a disk in A:. A device is not a file that a unique file can
// be created beside or that can be renamed, so both operations refuse NUL
// with kUnknownDevice.
//
// Every operation that can fail returns false and stores the reason in
// *error, which is left unchanged on success.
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
  // drive's current directory, in the way that the network redirector's
  // INT 21h AX=5F03h (or DOSBox's "mount") maps a drive letter. The folder
  // is examined only when a name on the drive is used. Fails with kBadName
  // for a folder that cannot be a drive's folder (Drives::FolderIsValid).
  [[nodiscard]] bool MountDrive(int drive, const std::string& folder,
                                FileError* error);
  // Select disk (INT 21h AH=0Eh): makes drive (0 for A:) the current drive.
  void SelectDrive(int drive);
  // Get current disk (INT 21h AH=19h).
  int current_drive() const { return drives_.current(); }
  // Change directory (INT 21h AH=3Bh): makes the folder that path names the
  // current directory of its drive. The current drive does not change.
  // Fails with kNotFound, like DOS's "path not found", when path names no
  // folder.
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
  // to standard output or standard error (kStdout or kStderr). The write
  // never fails as far as the program is concerned: the front end keeps the
  // first failure of the run and reports it when the run ends
  // (FrontEnd::WriteStream).
  void WriteStream(int handle, std::string_view text);
  // ReadAt and WriteAt do a seek and a read or write in one step (what a
  // program does with INT 21h AH=42h followed by AH=3Fh or 40h), but leave
  // the handle's file pointer where it was. On the host the bytes go
  // through the same descriptor (pread, pwrite). A write past the end makes
  // the file longer.
  [[nodiscard]] bool ReadAt(int handle, uint32_t offset, uint8_t* buffer,
                            size_t count, size_t* got, FileError* error);
  [[nodiscard]] bool WriteAt(int handle, uint32_t offset, const uint8_t* data,
                             size_t count, FileError* error);

  // Lock and Unlock lock and unlock a region of a file opened for writing
  // (INT 21h AH=5Ch, AL=00h and 01h). As in DOS, a lock fails at once when
  // someone else holds an overlapping lock (kInUse, DOS's lock violation);
  // a program that wants to wait retries on its own schedule. Where the
  // file system cannot lock, both fail with kOperation, just as DOS without
  // file sharing refuses the function. Unlike a DOS lock, a lock here keeps
  // out only others who lock as well (other programs of this system, and
  // any program that takes a record lock); the reads and writes of others
  // go on. Closing the handle releases its locks. The NUL device accepts
  // every lock.
  [[nodiscard]] bool Lock(int handle, uint32_t offset, uint32_t length,
                          FileError* error);
  // The length of a lock on the whole file, as a DOS program takes it. It
  // covers every offset that a 32-bit file pointer can reach.
  static constexpr uint32_t kWholeFile = 0xFFFFFFFF;
  [[nodiscard]] bool Unlock(int handle, uint32_t offset, uint32_t length,
                            FileError* error);
  // Writes text to standard output or standard error (handle 1 or 2). On
  // the console device, the PC characters are shown in a PC attribute, as a
  // console driver with colours shows them. On a file or a pipe, they are
  // written without the attribute.
  [[nodiscard]] bool WriteInAttribute(int handle, const std::string& text,
                                      uint8_t attribute, FileError* error);

  // IOCTL get device information (INT 21h AX=4400h). A character device has
  // kCharacterDevice set. The console (a standard handle on the user's
  // terminal) also has kConsoleInput and kConsoleOutput, and NUL has
  // kNulDevice. A file has kCharacterDevice clear and its drive (0 for A:)
  // in bits 0 to 5. A standard handle on a host file or pipe reports drive
  // C:.
  static constexpr uint16_t kConsoleInput = 0x0001;
  static constexpr uint16_t kConsoleOutput = 0x0002;
  static constexpr uint16_t kNulDevice = 0x0004;
  static constexpr uint16_t kCharacterDevice = 0x0080;
  [[nodiscard]] bool DeviceInformation(int handle, uint16_t* info,
                                       FileError* error);
  // Makes everything written reach the medium.
  [[nodiscard]] bool Commit(int handle, FileError* error);
  // Describes the open file, or the file that name stands for, as it is
  // now. (DOS's get file date and time, AX=5700h, gives the program the
  // time stamp of a change.) Two descriptions tell whether they are of the
  // same file (SameFile) and whether the file changed in between
  // (Unchanged).
  [[nodiscard]] bool Stat(int handle, FileInfo* info, FileError* error);
  [[nodiscard]] bool Stat(const std::string& name, FileInfo* info,
                          FileError* error);
  // Get file attributes (INT 21h AX=4300h): returns kDirectoryAttribute for
  // a directory and kArchiveAttribute for a regular file. For any other
  // name, it fails where Stat fails.
  static constexpr uint16_t kDirectoryAttribute = 0x10;
  static constexpr uint16_t kArchiveAttribute = 0x20;
  [[nodiscard]] bool GetAttributes(const std::string& name,
                                   uint16_t* attributes, FileError* error);
  // Frees the handle even when closing fails.
  [[nodiscard]] bool Close(int handle, FileError* error);
  [[nodiscard]] bool Delete(const std::string& name, FileError* error);

  // A whole file is replaced with the next two operations
  // (FileSystem::CreateBeside and Rename give the rules): a new file is
  // written beside it, committed and closed, and then renamed over its
  // name.
  //
  // Create unique file (INT 21h AH=5Ah): creates a file opened for reading
  // and writing and stores its name in *created. DOS takes a folder and
  // invents a name for the file there. This version takes the name of the
  // file to be replaced and makes the new file in that file's folder, with
  // that file's permissions. The name is the file system's own: until the
  // file is renamed or deleted, Open, Stat, Delete, Rename and
  // RenameNoReplace take it as it is, not as a DOS name.
  [[nodiscard]] bool CreateUnique(const std::string& beside, int* handle,
                                  std::string* created, FileError* error);
  // Rename file (INT 21h AH=56h). DOS refuses a new name that an existing
  // file already has; this version replaces that file in one step.
  [[nodiscard]] bool Rename(const std::string& from, const std::string& to,
                            FileError* error);
  // Renames as DOS itself does: the rename is refused (kInUse) when a file
  // already has the new name. The check and the rename happen in one step
  // (FileSystem::RenameNoReplace).
  [[nodiscard]] bool RenameNoReplace(const std::string& from,
                                     const std::string& to, FileError* error);

  int open_files() const { return static_cast<int>(files_.size()); }
  // Closes every file still open, as DOS does at program end.
  void CloseAll();
  // Closes every file as CloseAll does and sets the drives back to those of
  // a new machine.
  void Reset();

 private:
  struct OpenFile {
    std::unique_ptr<File> file;  // nullptr for the NUL device
    int drive;
  };

  // Finds the host name and drive of a DOS name, or of a file that
  // CreateUnique made.
  [[nodiscard]] bool Locate(const std::string& name, std::string* host,
                            int* drive, FileError* error);
  int AddHandle(std::unique_ptr<File> file, int drive);
  // Implements Rename and RenameNoReplace.
  [[nodiscard]] bool Move(const std::string& from, const std::string& to,
                          bool no_replace, FileError* error);
  // Finds the open file of handle. *file is nullptr for the NUL device.
  [[nodiscard]] bool Find(int handle, File** file, FileError* error);

  FileSystem& file_system_;
  FrontEnd& front_end_;
  Drives drives_;
  std::map<int, OpenFile> files_;
  // The drives of the files that CreateUnique made, keyed by the names that
  // it gave out. An entry stays until its file is renamed or deleted.
  std::map<std::string, int> temporaries_;
};

}  // namespace pc

#endif  // PC_DOS_H_
