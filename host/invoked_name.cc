/*
 * Cuts argv[0] down to its last path component.
 */
#include "host/invoked_name.h"

namespace pc {

std::string InvokedName(const char* argv0, std::string_view fallback) {
  if (argv0 == nullptr) return std::string(fallback);
  std::string_view path(argv0);
  // Without a slash, npos + 1 wraps to 0 and keeps the whole path.
  std::string_view base = path.substr(path.find_last_of('/') + 1);
  return std::string(base.empty() ? fallback : base);
}

}  // namespace pc
