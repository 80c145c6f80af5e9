#include "pc/dos_names.h"

#include <algorithm>

namespace pc {
namespace {

char FoldAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return FoldAscii(x) == FoldAscii(y);
         });
}

std::vector<std::string_view> SplitParts(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    size_t slash = path.find('/', start);
    parts.push_back(path.substr(start, slash - start));
    if (slash == std::string_view::npos) return parts;
    start = slash + 1;
  }
}

}  // namespace

std::optional<std::string> MatchNamePart(
    std::string_view part, const std::vector<std::string>& names) {
  std::optional<std::string> best;
  for (const std::string& name : names) {
    if (name == part) return name;
    // std::string orders by unsigned bytes.
    if (SameIgnoringAsciiCase(name, part) && (!best || name < *best))
      best = name;
  }
  return best;
}

std::string ResolveDosName(std::string_view name, const FolderLister& folders) {
  std::string path(name);
  std::replace(path.begin(), path.end(), '\\', '/');
  // The usual case, an exact name, costs a single lookup.
  if (folders.Exists(path)) return path;

  std::vector<std::string_view> parts = SplitParts(path);
  std::string resolved;  // the parts before parts[i], joined by "/"
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string_view part = parts[i];
    const std::string folder = i == 0 ? "." : resolved.empty() ? "/" : resolved;
    const std::string joined = i == 0 ? "" : resolved + "/";
    if (part.empty() || part == "." || part == ".." ||
        folders.Exists(joined + std::string(part))) {
      resolved = joined + std::string(part);
      continue;
    }
    std::optional<std::string> match =
        MatchNamePart(part, folders.List(folder));
    if (!match) {
      // The rest of the name is kept as typed.
      return joined +
             path.substr(static_cast<size_t>(part.data() - path.data()));
    }
    resolved = joined + *match;
  }
  return resolved;
}

}  // namespace pc
