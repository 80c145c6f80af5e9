#ifndef PC_DOS_NAMES_H_
#define PC_DOS_NAMES_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

// DOS file names on a host whose file names distinguish letter case and whose
// folders are separated by "/" only. A DOS name is resolved to a host file
// as follows:
//
//   - "\" and "/" both separate folders; a name that starts with one starts
//     at the root.
//   - Each part of the name is looked up in the folder that the parts before
//     it lead to. An entry (file or folder) of exactly that name wins.
//     Otherwise the part matches the entries whose names equal it when the
//     ASCII letters A-Z and a-z are treated as the same. Among several such
//     entries, the first in byte order is taken. Bytes beyond ASCII match
//     only themselves.
//   - From the first part that matches nothing onwards, the rest of the
//     name is kept as typed, with "\" turned into "/". A new file thus gets
//     the name as typed, and a folder that does not exist is left for the
//     host to refuse as it normally would.
//   - Empty parts, "." and ".." are kept as they are.
//
// So creating a file whose name differs from an existing one only in letter
// case opens that file, as DOS would, and never makes a second one.

// Tells the name resolution what it needs to know about the folders that it
// walks.
class FolderLister {
 public:
  virtual ~FolderLister() = default;
  // True when an entry of exactly this path exists.
  virtual bool Exists(const std::string& path) const = 0;
  // Returns the names in folder ("." is the current folder), or an empty
  // list when the folder cannot be listed.
  virtual std::vector<std::string> List(const std::string& folder) const = 0;
};

// Returns the host path that the DOS name stands for, by the rules above.
std::string ResolveDosName(std::string_view name, const FolderLister& folders);

// Returns the entry among names that part matches by the rules above, if
// there is one.
std::optional<std::string> MatchNamePart(std::string_view part,
                                         const std::vector<std::string>& names);

}  // namespace pc

#endif  // PC_DOS_NAMES_H_
