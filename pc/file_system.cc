/*
 * Tells whether a folder entry is a temporary name made from a base name.
 */
#include "pc/file_system.h"

namespace pc {

bool IsTemporaryNameOf(const std::string& entry, const std::string& base) {
  // The size test comes first, so entry[base.size()] exists: for "X.SPC", entry must have 5 + 9 =
  // 14 characters.
  if (entry.size() != base.size() + kTemporarySuffixLength ||
      entry.compare(0, base.size(), base) != 0 || entry[base.size()] != '~') {
    return false;
  }
  for (size_t i = base.size() + 1; i < entry.size(); ++i) {
    const char c = entry[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace pc
