#ifndef PC_FILE_SYSTEM_H_
#define PC_FILE_SYSTEM_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "pc/file_error.h"

namespace pc {

// How a file is opened.
enum class OpenMode {
  kRead,    // an existing file, for reading
  kUpdate,  // an existing file, for reading and writing its contents
  kCreate,  // create the file, or empty an existing one, for writing
};

// Describes a file: which file it is on its medium, its current length, and
// a stamp of its last change. The stamp is a value that changes whenever the
// file's contents change (on the host, the status change time; for the
// in-memory files, a digest of the bytes). The stamp may also change when
// the bytes do not (a file written over with the same bytes, new
// permissions), but the bytes never change without the stamp changing.
struct FileInfo {
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t size = 0;
  uint64_t changed = 0;
};

// True when both describe the same file, whatever its length.
[[nodiscard]] inline bool SameFile(const FileInfo& a, const FileInfo& b) {
  return a.device == b.device && a.inode == b.inode;
}

// True when both describe the same file and the stamps show no change in
// between.
[[nodiscard]] inline bool Unchanged(const FileInfo& a, const FileInfo& b) {
  return SameFile(a, b) && a.size == b.size && a.changed == b.changed;
}

// One open file. Every operation that can fail returns false and stores the
// reason in *error; on success, *error is left unchanged. A File is used by
// one caller at a time.
class File {
 public:
  virtual ~File() = default;

  // Moves to an absolute offset from the start of the file.
  [[nodiscard]] virtual bool Seek(uint32_t offset, FileError* error) = 0;

  // Reads up to count bytes at the current offset into buffer. A short read
  // is not a failure: *got tells how many bytes were read (0 at the end of
  // the file).
  [[nodiscard]] virtual bool Read(uint8_t* buffer, size_t count, size_t* got,
                                  FileError* error) = 0;

  // Writes all count bytes at the current offset, or fails. After a failure
  // an unknown part of the bytes may have reached the file.
  [[nodiscard]] virtual bool Write(const uint8_t* data, size_t count,
                                   FileError* error) = 0;

  // ReadAt and WriteAt read and write at offset, leaving the current offset
  // where it is. As with Write, a write that reaches past the end makes the
  // file longer.
  [[nodiscard]] virtual bool ReadAt(uint32_t offset, uint8_t* buffer,
                                    size_t count, size_t* got,
                                    FileError* error) = 0;
  [[nodiscard]] virtual bool WriteAt(uint32_t offset, const uint8_t* data,
                                     size_t count, FileError* error) = 0;

  // Lock takes an exclusive lock on the length bytes from offset (which may
  // reach past the end), and Unlock releases one. The lock belongs to this
  // open file. While it is held, any other open file of the same file, in
  // this process or another, that asks for an overlapping lock is refused
  // at once with kInUse, as DOS refuses it (lock violation). A caller that
  // wants to wait asks again later. Where the file system cannot lock at
  // all, both fail with kOperation. Locks keep out only others that lock as
  // well; reads and writes go on. Closing the file releases its locks. Only
  // a file open for writing can be locked; for any other, both fail with
  // kNotOpen.
  [[nodiscard]] virtual bool Lock(uint32_t offset, uint32_t length,
                                  FileError* error) = 0;
  [[nodiscard]] virtual bool Unlock(uint32_t offset, uint32_t length,
                                    FileError* error) = 0;

  // Makes every byte written so far reach the medium, so that the bytes
  // survive a crash of the machine (a power cut). Bytes that were not
  // committed may be lost in a crash, even when the file has been closed.
  [[nodiscard]] virtual bool Commit(FileError* error) = 0;

  // Describes the open file as it is now, even when it has been renamed or
  // replaced.
  [[nodiscard]] virtual bool Stat(FileInfo* info, FileError* error) = 0;

  // Closes the file. The file is closed afterwards even when this fails (the
  // failure means that written data may have been lost). Further calls fail
  // with kNotOpen. Destroying an open File closes it without reporting a
  // failure.
  [[nodiscard]] virtual bool Close(FileError* error) = 0;
};

// Gives access to files by name. Names are paths without a drive, which are
// resolved to host paths by the rules of pc/dos_names.h (letter case, "\"
// and "/"). pc::Dos makes these names from the programs' DOS names, within
// their drives' folders (pc/drives.h). Only regular files are opened,
// described or deleted, and no other kind of file is ever touched. Opening
// or describing a directory fails with kProtected, and any other kind
// (device, FIFO, socket) with kUnknownDevice. Deleting anything but a
// regular file fails with kProtected.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Opens name, or returns nullptr and stores the reason in *error.
  [[nodiscard]] virtual std::unique_ptr<File> Open(const std::string& name,
                                                   OpenMode mode,
                                                   FileError* error) = 0;

  // Deletes the regular file name.
  [[nodiscard]] virtual bool Delete(const std::string& name,
                                    FileError* error) = 0;

  // Describes the regular file that name stands for now.
  [[nodiscard]] virtual bool Stat(const std::string& name, FileInfo* info,
                                  FileError* error) = 0;

  // True when name currently stands for a directory. Open and Stat refuse a
  // directory with kProtected, as they refuse a file without permission. A
  // file system without directories always returns false.
  [[nodiscard]] virtual bool IsDirectory(const std::string& /*name*/) {
    return false;
  }

  // A whole file is replaced in two steps: CreateBeside, and then, once the
  // new file is written, committed and closed, Rename over the name. At no
  // moment does the name stand for a partial file.
  //
  // CreateBeside creates a new, empty file, open for reading and writing,
  // in the folder of the file that name stands for (a symbolic link is
  // followed to the file it points to). The new file gets a name that no
  // file had and that no other process can take meanwhile; *created
  // receives that name for Open, Delete and Rename. When name stands for an
  // existing file, the new file gets that file's permissions on a file
  // system that keeps them (its mode, and its owner and group where the
  // process may set them); otherwise it gets those of a file made by
  // kCreate. CreateBeside fails where opening name with kCreate would fail
  // (kNotFound for a folder that does not exist, kProtected for a
  // directory, kUnknownDevice for a device or FIFO, kProtected for an
  // existing file that may not be written), and then creates nothing. The
  // new file is temporary: if it is neither renamed nor deleted by the time
  // the FileSystem is destroyed, it is deleted then. Until then, a host file
  // system registers it for pc::RemoveTemporaryFiles.
  //
  // A temporary file belongs to the run that made it until it is renamed or
  // deleted. The mark of ownership lasts exactly as long as the run; on the
  // host, it is a lock that the file system holds on the file. A run that
  // dies without cleaning up (SIGKILL, a crash of the machine) leaves its
  // file without an owner. Before CreateBeside creates its own file, it
  // deletes such leftovers for the same name in the folder (the name, "~"
  // and eight hexadecimal digits), and only those. A file that a live run
  // owns is never touched, and where the file system cannot lock, no file
  // is deleted.
  //
  // The default implementations refuse with kProtected, as a read-only
  // medium does.
  [[nodiscard]] virtual std::unique_ptr<File> CreateBeside(
      const std::string& name, std::string* created, FileError* error);

  // Renames the regular file from to to. When to stands for an existing
  // regular file, even through a symbolic link (the link is kept and its
  // file replaced), that file is replaced in one step: anyone who opens to
  // finds either the old file or the renamed one, and never finds no file.
  // When to stands for anything but a regular file, Rename refuses it as
  // CreateBeside would, and nothing changes. A file made by CreateBeside
  // stops being temporary once it is renamed.
  //
  // Once Rename has succeeded, the new name survives a crash of the
  // machine, because the folder that contains to is synced (where the
  // medium allows it). The file's bytes survive only as far as they were
  // committed, so a replacement commits the new file before renaming it.
  // Nothing else syncs a folder: a crash may undo a name made by Open or
  // CreateBeside, or a deletion, until a later Rename into the same
  // folder.
  [[nodiscard]] virtual bool Rename(const std::string& from,
                                    const std::string& to, FileError* error);

  // Renames as Rename does, but only when no file has the name to, as DOS
  // renames. (A symbolic link that leads nowhere counts as no file; the file
  // that it names is created.) Otherwise it fails with kInUse and nothing
  // changes. The check and the rename are one step, so of two renames to
  // the same new name only one succeeds.
  [[nodiscard]] virtual bool RenameNoReplace(const std::string& from,
                                             const std::string& to,
                                             FileError* error);
};

inline std::unique_ptr<File> FileSystem::CreateBeside(const std::string&,
                                                      std::string*,
                                                      FileError* error) {
  *error = FileError::kProtected;
  return nullptr;
}

inline bool FileSystem::Rename(const std::string&, const std::string&,
                               FileError* error) {
  *error = FileError::kProtected;
  return false;
}

inline bool FileSystem::RenameNoReplace(const std::string&, const std::string&,
                                        FileError* error) {
  *error = FileError::kProtected;
  return false;
}

// The new file of a save is named after the file that it will replace:
// that file's name, "~" and eight lower-case hexadecimal digits.
// IsTemporaryNameOf is true when entry is such a name for base.
inline constexpr size_t kTemporarySuffixLength = 9;
[[nodiscard]] bool IsTemporaryNameOf(const std::string& entry,
                                     const std::string& base);

}  // namespace pc

#endif  // PC_FILE_SYSTEM_H_
