#ifndef PC_HOST_FILE_SYSTEM_H_
#define PC_HOST_FILE_SYSTEM_H_

#include "pc/file_system.h"

namespace pc {

// The host's own files, through POSIX calls, found by their DOS names
// (pc/dos_names.h). Writes are not buffered here: each Write goes to the
// kernel, Commit is fsync, and Close reports what close(2) reports. A file's
// description is fstat(2)'s or stat(2)'s device, inode and size.
class HostFileSystem : public FileSystem {
 public:
  std::unique_ptr<File> Open(const std::string& name, OpenMode mode,
                             FileError* error) override;
  bool Delete(const std::string& name, FileError* error) override;
  bool Stat(const std::string& name, FileInfo* info, FileError* error) override;
  bool IsDirectory(const std::string& name) override;
};

}  // namespace pc

#endif  // PC_HOST_FILE_SYSTEM_H_
