#ifndef HOST_HOST_FILE_SYSTEM_H_
#define HOST_HOST_FILE_SYSTEM_H_

#include <map>
#include <random>
#include <string>

#include "pc/file_system.h"

namespace pc {

// A file system on the host's own files. It reaches them through POSIX
// calls and finds them by their DOS names (pc/dos_names.h). Writes are not
// buffered here: each Write goes straight to the kernel, Commit calls fsync,
// and Close reports what close(2) reports. ReadAt and WriteAt use pread(2)
// and pwrite(2).
//
// A lock is an open file description lock (fcntl F_OFD_SETLK). While another
// holder has an overlapping lock, the request fails at once with kInUse.
// These locks and the classic POSIX record locks of other programs exclude
// each other. Where fcntl reports that it cannot lock (ENOLCK on NFS without
// a lock daemon, EINVAL on a kernel without open file description locks),
// Lock and Unlock fail with kOperation.
//
// A file's description holds the device, inode and size that fstat(2) or
// stat(2) report, and the status change time as its stamp.
//
// CreateBeside makes the file NAME~XXXXXXXX, where XXXXXXXX are eight random
// hexadecimal digits, in the folder of NAME. The file is created under a name
// that no other process can take, and this file system owns it and holds a
// lock on it. Until the file is renamed or deleted, it is registered with
// pc::RegisterTemporaryFile under its absolute path. The header
// host/host_temporary_files.h describes how this is done and how the files
// that dead runs left behind are found.
//
// Rename uses rename(2). RenameNoReplace uses renameat2(2) with
// RENAME_NOREPLACE, or link(2) and unlink(2) where the file system does not
// support that flag. After either one, the folder is synced with fsync so
// that the new name survives a crash. Both refuse a file that the process may
// not write, as opening it for writing does. When Rename replaces a file that
// has other hard links, those links do not get the new contents: they keep
// the old file.
class HostFileSystem : public FileSystem {
 public:
  HostFileSystem();
  // Deletes the files CreateBeside made that are still temporary.
  ~HostFileSystem() override;
  HostFileSystem(const HostFileSystem&) = delete;
  HostFileSystem& operator=(const HostFileSystem&) = delete;

  std::unique_ptr<File> Open(const std::string& name, OpenMode mode,
                             FileError* error) override;
  bool Delete(const std::string& name, FileError* error) override;
  bool Stat(const std::string& name, FileInfo* info, FileError* error) override;
  bool IsDirectory(const std::string& name) override;
  std::unique_ptr<File> CreateBeside(const std::string& name,
                                     std::string* created,
                                     FileError* error) override;
  bool Rename(const std::string& from, const std::string& to,
              FileError* error) override;
  bool RenameNoReplace(const std::string& from, const std::string& to,
                       FileError* error) override;

 private:
  struct Temporary {
    // The file's slot in the registry of host/temporary_files.h.
    int slot;
    // The descriptor that holds the lock marking the file as this run's, or
    // -1 when there is no such lock.
    int owner_fd;
  };

  bool Replace(const std::string& from, const std::string& to, bool no_replace,
               FileError* error);
  // Finds the host path of name. A temporary file's name is its own path;
  // any other name is resolved by the DOS naming rules.
  bool HostPath(const std::string& name, std::string* path, FileError* error);
  // Forgets the temporary file at path, if it is one.
  void Release(const std::string& path);

  // The temporary files, keyed by the names that CreateBeside gave out.
  std::map<std::string, Temporary> temporaries_;
  std::mt19937_64 random_;
  bool seeded_ = false;
};

}  // namespace pc

#endif  // HOST_HOST_FILE_SYSTEM_H_
