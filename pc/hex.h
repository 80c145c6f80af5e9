#ifndef PC_HEX_H_
#define PC_HEX_H_

#include <cstdio>
#include <string>

namespace pc {

// The low byte of value as two upper-case hexadecimal digits ("1B"), as
// the names of keys and bytes write it.
inline std::string Hex2(unsigned value) {
  char digits[3];
  std::snprintf(digits, sizeof digits, "%02X", value & 0xFF);
  return digits;
}

}  // namespace pc

#endif  // PC_HEX_H_
