#ifndef PC_HEX_H_
#define PC_HEX_H_

#include <cstdio>
#include <string>

namespace pc {

// Returns the low byte of value as two upper-case hexadecimal digits ("1B"),
// the form that the names of keys and bytes use.
inline std::string Hex2(unsigned value) {
  char digits[3];
  std::snprintf(digits, sizeof digits, "%02X", value & 0xFF);
  return digits;
}

}  // namespace pc

#endif  // PC_HEX_H_
