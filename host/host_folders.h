#ifndef HOST_HOST_FOLDERS_H_
#define HOST_HOST_FOLDERS_H_

#include <string>
#include <vector>

#include "pc/dos_names.h"

namespace pc {

// A FolderLister for the host's own folders, which uses lstat(2) and
// readdir(3).
class HostFolders : public FolderLister {
 public:
  bool Exists(const std::string& path) const override;
  std::vector<std::string> List(const std::string& folder) const override;
};

}  // namespace pc

#endif  // HOST_HOST_FOLDERS_H_
