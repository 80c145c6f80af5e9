#ifndef PC_MEM_FILE_SYSTEM_H_
#define PC_MEM_FILE_SYSTEM_H_

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "pc/file_system.h"

namespace pc {

class MemLocks;

// Files held in memory, for tests. The file services find names by the
// DOS rule of pc/dos_names.h, as on the host: a name's folders are the parts
// of the stored names before a "/". The test access below takes names
// exactly as stored. Besides regular files it can hold directory entries,
// so that refusals can be tested; a new file needs an existing folder.
// Files written through an open File are visible at once. A file keeps its
// identity (Stat's inode) until it is deleted or replaced by Put; a renamed
// file keeps it. Locks are kept as the host keeps them, but nothing else
// runs while the program waits, so a lock that another open File holds
// cannot be waited for: Lock then fails with kInUse. CreateBeside names its
// files NAME~00000001, NAME~00000002, ... (counting on until the name is
// free); there are no permissions to keep.
class MemFileSystem : public FileSystem {
 public:
  using Bytes = std::vector<uint8_t>;

  MemFileSystem();
  ~MemFileSystem() override;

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

  // Test access.
  void Put(const std::string& name, Bytes contents);
  void Put(const std::string& name, const std::string& contents);
  void AddDirectory(const std::string& name);
  bool Exists(const std::string& name) const;
  // The contents of name; empty when there is no such file.
  Bytes Get(const std::string& name) const;
  std::string GetText(const std::string& name) const;
  std::vector<std::string> Names() const;

 private:
  // The stored name that a DOS name stands for.
  std::string Resolve(const std::string& name) const;
  // True for a directory entry, or a folder that a stored name lies in.
  bool IsFolder(const std::string& name) const;
  // Refuses a new file at the stored name when its folder is missing or the
  // name is a directory's.
  bool MayCreate(const std::string& name, FileError* error) const;

  std::map<std::string, std::shared_ptr<Bytes>> files_;
  std::set<std::string> directories_;
  // Shared with the open files, which may outlive this.
  std::shared_ptr<MemLocks> locks_;
  // The files of CreateBeside not yet renamed or deleted.
  std::set<std::string> temporaries_;
  unsigned next_temporary_ = 1;
};

}  // namespace pc

#endif  // PC_MEM_FILE_SYSTEM_H_
