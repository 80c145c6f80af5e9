/*
 * Looks names up in the host's folders afresh on each call and keeps nothing between calls.
 */
#include "host/host_folders.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>
#include <string_view>

namespace pc {

bool HostFolders::Exists(const std::string& path) const {
  struct stat st;
  // lstat does not follow a symbolic link, so a dangling one still counts as existing.
  return ::lstat(path.c_str(), &st) == 0;
}

std::vector<std::string> HostFolders::List(const std::string& folder) const {
  std::vector<std::string> names;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()),
                                          ::closedir);
  // A folder that cannot be opened lists as empty.
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir.get())) {
    std::string_view n = entry->d_name;
    if (n != "." && n != "..") names.emplace_back(n);
  }
  return names;
}

}  // namespace pc
