#ifndef HOST_INVOKED_NAME_H_
#define HOST_INVOKED_NAME_H_

#include <string>
#include <string_view>

namespace pc {

// Returns the name that a program was started by, for its messages on the
// host side: the base name of argv[0] ("dos-pztune" for /usr/bin/dos-pztune),
// or fallback when argv[0] is missing, empty or ends in a slash.
std::string InvokedName(const char* argv0, std::string_view fallback);

}  // namespace pc

#endif  // HOST_INVOKED_NAME_H_
