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

// Which file a file is on its medium, its length now, and a stamp of its
// last change: a value that changes whenever the file's contents do (the
// host's status change time; the in-memory files' a digest of the bytes).
// It may also change without a change of the bytes (a file written over
// with the same bytes, new permissions), never the other way round.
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

// True when both describe the same file with nothing changed in between
// that the stamps tell.
[[nodiscard]] inline bool Unchanged(const FileInfo& a, const FileInfo& b) {
  return SameFile(a, b) && a.size == b.size && a.changed == b.changed;
}

// One open file. Every operation that can fail returns false and stores the
// reason in *error; on success *error is left alone. A File is used by one
// caller at a time.
class File {
 public:
  virtual ~File() = default;

  // Moves to an absolute offset from the start of the file.
  [[nodiscard]] virtual bool Seek(uint32_t offset, FileError* error) = 0;

  // Reads up to count bytes at the current offset into buffer. A short read
  // is no failure: *got tells how many bytes came (0 at the end of file).
  [[nodiscard]] virtual bool Read(uint8_t* buffer, size_t count, size_t* got,
                                  FileError* error) = 0;

  // Writes all count bytes at the current offset, or fails. After a failure
  // an unknown part of the bytes may have reached the file.
  [[nodiscard]] virtual bool Write(const uint8_t* data, size_t count,
                                   FileError* error) = 0;

  // Read and Write at offset, leaving the current offset where it is. As
  // with Write, a write that reaches past the end makes the file longer.
  [[nodiscard]] virtual bool ReadAt(uint32_t offset, uint8_t* buffer,
                                    size_t count, size_t* got,
                                    FileError* error) = 0;
  [[nodiscard]] virtual bool WriteAt(uint32_t offset, const uint8_t* data,
                                     size_t count, FileError* error) = 0;

  // Takes an exclusive lock on the length bytes from offset (which may
  // reach past the end), or gives one back. The lock belongs to this open
  // file: while it is held, another open file of the same file, in this
  // process or another, that asks for an overlapping lock is refused at
  // once with kInUse, as DOS refuses it (lock violation); a caller that
  // wants to wait asks again later. Where the file system cannot lock at
  // all, both fail with kOperation. Locks hold off only those that lock
  // too; reads and writes go on. Closing the file gives its locks back.
  // Only a file open for writing can be locked (else kNotOpen).
  [[nodiscard]] virtual bool Lock(uint32_t offset, uint32_t length,
                                  FileError* error) = 0;
  [[nodiscard]] virtual bool Unlock(uint32_t offset, uint32_t length,
                                    FileError* error) = 0;

  // Makes every byte written so far reach the medium, so that it lasts
  // over a crash of the machine (a power cut). Bytes not committed may be
  // lost at a crash, even when the file has been closed.
  [[nodiscard]] virtual bool Commit(FileError* error) = 0;

  // Describes the open file as it is now (renamed or replaced files
  // included).
  [[nodiscard]] virtual bool Stat(FileInfo* info, FileError* error) = 0;

  // Closes the file. The file is closed afterwards even when this fails (the
  // failure tells that written data may be lost). Further calls fail with
  // kNotOpen. Destroying an open File closes it without reporting.
  [[nodiscard]] virtual bool Close(FileError* error) = 0;
};

// Files by name. Names are paths without a drive, resolved to host paths by
// the rule of pc/dos_names.h (letter case, "\" and "/"); pc::Dos makes them
// of the programs' DOS names, within their drives' folders (pc/drives.h).
// Only regular files are opened, described or deleted, and nothing happens
// to any other kind of file: opening or describing a directory gives
// kProtected and any other kind (device, FIFO, socket) kUnknownDevice;
// deleting anything but a regular file gives kProtected.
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

  // True when name stands for a directory now, which Open and Stat refuse
  // as kProtected, as they do a file without permission. A file system
  // without directories has none.
  [[nodiscard]] virtual bool IsDirectory(const std::string& /*name*/) {
    return false;
  }

  // Replacing a file whole goes in two steps: CreateBeside, then (once the
  // new file is written, committed and closed) Rename over the name. At no
  // moment does the name stand for a partial file.
  //
  // CreateBeside creates a new, empty file, open for reading and writing,
  // in the folder of the file that name stands for (a symbolic link is
  // followed to the file it points to), under a name that no file had and
  // that no other process can take meanwhile; *created is its name for
  // Open, Delete and Rename. When name stands for an existing file, the new
  // file gets its permissions, on a file system that keeps them (its mode,
  // and its owner and group where the process may set them); otherwise
  // those of a file made by kCreate. It
  // fails as opening name with kCreate would (a folder that does not exist:
  // kNotFound; a directory: kProtected; a device or FIFO: kUnknownDevice;
  // an existing file that may not be written: kProtected), and nothing is
  // created then. Such a file is temporary: one that is neither renamed nor
  // deleted when the FileSystem is destroyed is deleted then, and a host
  // file system registers it for pc::RemoveTemporaryFiles meanwhile.
  //
  // A temporary file belongs to the run that made it until it is renamed
  // or deleted, and the mark of that lasts exactly as long as the run: on
  // the host, a lock that the file system holds on it. A run that dies
  // without cleaning up (SIGKILL, a crash of the machine) leaves its file
  // without an owner. Before it creates its own file, CreateBeside deletes
  // such leftovers of the same name in the folder (the name and "~" with
  // eight hexadecimal digits), and only those: a file that a live run
  // owns is never touched, and where the file system cannot lock, none
  // is deleted.
  //
  // The defaults refuse with kProtected, as a read-only medium does.
  [[nodiscard]] virtual std::unique_ptr<File> CreateBeside(
      const std::string& name, std::string* created, FileError* error);

  // Gives the regular file from the name to. When to stands for an
  // existing regular file (through a symbolic link too: the link is kept
  // and its file replaced), that file is replaced in one step: whoever
  // opens to finds either the old file or the renamed one, never neither.
  // A to that stands for anything but a regular file is refused as
  // CreateBeside refuses it, and nothing changes then. A file made by
  // CreateBeside stops being temporary once renamed.
  //
  // Once Rename has succeeded, the new name lasts over a crash of the
  // machine: the folder that to is in is synced (where the medium can be).
  // The file's bytes last as far as they were committed, so a replacement
  // commits the new file before it renames it. Nothing else syncs a folder:
  // a name made by Open or CreateBeside, and a deletion, may be undone by a
  // crash until a later Rename into the same folder.
  [[nodiscard]] virtual bool Rename(const std::string& from,
                                    const std::string& to, FileError* error);

  // Rename, but only when no file has the name to (a symbolic link that
  // leads nowhere counts as none: the file it names is made), as DOS
  // renames; otherwise kInUse and nothing changes. The test and the rename
  // are one step, so of two renames to one new name only one succeeds.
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

// A save's new file is named after the file it will replace: its name, "~"
// and eight lower-case hexadecimal digits. True when entry is such a name
// for base.
inline constexpr size_t kTemporarySuffixLength = 9;
[[nodiscard]] bool IsTemporaryNameOf(const std::string& entry,
                                     const std::string& base);

}  // namespace pc

#endif  // PC_FILE_SYSTEM_H_
