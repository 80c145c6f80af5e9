#ifndef PC_HOST_FILE_SYSTEM_H_
#define PC_HOST_FILE_SYSTEM_H_

#include <map>
#include <random>
#include <string>

#include "pc/file_system.h"

namespace pc {

// The host's own files, through POSIX calls, found by their DOS names
// (pc/dos_names.h). Writes are not buffered here: each Write goes to the
// kernel, Commit is fsync, and Close reports what close(2) reports. ReadAt
// and WriteAt are pread(2) and pwrite(2), and a lock is an open file
// description lock (fcntl F_OFD_SETLKW), which waits as long as another
// holds it; such locks and the classic POSIX record locks of other
// programs hold each other off. A file's description is fstat(2)'s or
// stat(2)'s device, inode and size.
//
// CreateBeside makes NAME~XXXXXXXX (eight random hexadecimal digits) in the
// folder of NAME with O_EXCL, so that no two processes share one, and
// registers it with pc::RegisterTemporaryFile (by its absolute path) until
// it is renamed or deleted. Rename is rename(2), followed by an fsync of
// the folder so that the new name survives a crash. Both refuse what the
// process may not write, as opening for writing does. A file replaced by
// Rename loses its other hard links' share of the new contents: they keep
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

 private:
  // The host path of a name: a temporary file's own, or the DOS rule's.
  bool HostPath(const std::string& name, std::string* path, FileError* error);
  // Forgets the temporary file at path, if it is one.
  void Release(const std::string& path);

  // Temporary files by the name CreateBeside gave out, with their slots in
  // the registry of pc/temporary_files.h.
  std::map<std::string, int> temporaries_;
  std::mt19937_64 random_;
  bool seeded_ = false;
};

}  // namespace pc

#endif  // PC_HOST_FILE_SYSTEM_H_
