#ifndef HOST_TERMINAL_TESTING_BYTE_COUNT_H_
#define HOST_TERMINAL_TESTING_BYTE_COUNT_H_

#include <cstddef>
#include <string_view>

namespace pc::testing {

// Returns how many times what occurs in bytes, counting occurrences that
// overlap. The terminal tests use it on the bytes sent to a terminal, to
// check how often a sequence was sent.
inline size_t Count(std::string_view bytes, std::string_view what) {
  size_t n = 0;
  for (size_t at = bytes.find(what); at != std::string_view::npos;
       at = bytes.find(what, at + 1)) {
    ++n;
  }
  return n;
}

}  // namespace pc::testing

#endif  // HOST_TERMINAL_TESTING_BYTE_COUNT_H_
