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

// Files held in memory, for tests. The file services find names by the
// DOS rule of pc/dos_names.h, as on the host: a name's folders are the parts
// of the stored names before a "/". The test access below takes names
// exactly as stored. Besides regular files it can hold directory entries, so
// that refusals can be tested; a new file needs an existing folder. Files written through an open File are
// visible at once. A file keeps its identity (Stat's inode) until it is
// deleted or replaced by Put.
class MemFileSystem : public FileSystem {
 public:
  using Bytes = std::vector<uint8_t>;

  std::unique_ptr<File> Open(const std::string& name, OpenMode mode,
                             FileError* error) override;
  bool Delete(const std::string& name, FileError* error) override;
  bool Stat(const std::string& name, FileInfo* info, FileError* error) override;
  bool IsDirectory(const std::string& name) override;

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

  std::map<std::string, std::shared_ptr<Bytes>> files_;
  std::set<std::string> directories_;
};

}  // namespace pc

#endif  // PC_MEM_FILE_SYSTEM_H_
