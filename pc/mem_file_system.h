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

// Files held in memory, for tests. Names are compared exactly. Besides
// regular files it can hold directory entries, so that refusals can be
// tested. Files written through an open File are visible at once.
class MemFileSystem : public FileSystem {
 public:
  using Bytes = std::vector<uint8_t>;

  std::unique_ptr<File> Open(const std::string& name, OpenMode mode,
                             FileError* error) override;
  bool Delete(const std::string& name, FileError* error) override;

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
  std::map<std::string, std::shared_ptr<Bytes>> files_;
  std::set<std::string> directories_;
};

}  // namespace pc

#endif  // PC_MEM_FILE_SYSTEM_H_
