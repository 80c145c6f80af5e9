#ifndef HOST_HOST_FILE_SYSTEM_H_
#define HOST_HOST_FILE_SYSTEM_H_

#include <map>
#include <random>
#include <string>

#include "pc/file_system.h"

namespace pc {

// The host's own files, through POSIX calls, found by their DOS names
// (pc/dos_names.h). Writes are not buffered here: each Write goes to the
// kernel, Commit is fsync, and Close reports what close(2) reports. ReadAt
// and WriteAt are pread(2) and pwrite(2), and a lock is an open file
// description lock (fcntl F_OFD_SETLK), refused at once (kInUse) while
// another holds it; such locks and the classic POSIX record locks of other
// programs hold each other off. Where fcntl answers that it cannot lock
// (ENOLCK: NFS without a lock daemon; EINVAL: a kernel without open file
// description locks), Lock and Unlock fail with kOperation. A file's
// description is fstat(2)'s or stat(2)'s device, inode and size, and its
// status change time as the stamp.
//
// CreateBeside makes NAME~XXXXXXXX (eight random hexadecimal digits) in the
// folder of NAME, under a name no other process can take, owned by this
// file system with a lock held on it, and registers it with
// pc::RegisterTemporaryFile (by its absolute path) until it is renamed or
// deleted (host/host_temporary_files.h tells how, and how the leftovers of
// dead runs are found). Rename is rename(2), RenameNoReplace renameat2(2)
// with RENAME_NOREPLACE (or link(2) and unlink(2) where the file system
// lacks it), each followed by an fsync of the folder so that the new name
// survives a crash. They refuse what the process may not write, as opening
// for writing does. A file replaced by Rename loses its other hard links'
// share of the new contents: they keep the old file.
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
    int slot;      // in the registry of host/temporary_files.h
    int owner_fd;  // holds the lock that marks it as this run's, or -1
  };

  bool Replace(const std::string& from, const std::string& to, bool no_replace,
               FileError* error);
  // The host path of a name: a temporary file's own, or the DOS rule's.
  bool HostPath(const std::string& name, std::string* path, FileError* error);
  // Forgets the temporary file at path, if it is one.
  void Release(const std::string& path);

  // Temporary files by the name CreateBeside gave out.
  std::map<std::string, Temporary> temporaries_;
  std::mt19937_64 random_;
  bool seeded_ = false;
};

}  // namespace pc

#endif  // HOST_HOST_FILE_SYSTEM_H_
