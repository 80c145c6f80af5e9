#ifndef CONSOLE_INTEGER_READ_H_
#define CONSOLE_INTEGER_READ_H_

#include <cstdint>
#include <string_view>

#include "console/char_set.h"

namespace console {

// The characters the integer read of a text file takes: the digits, "+",
// "-", "#" and the hexadecimal letters in either case.
inline constexpr CharSet kIntegerChars =
    CharSet::Range('0', '9') | CharSet::Of("+-#ABCDEFabcdef");

// The longest run of kIntegerChars that one integer read takes.
inline constexpr int kIntegerReadLimit = 30;

// Converts the characters that the integer read took. The accepted
// spellings, each with an optional "+" or "-" in front, are:
//   decimal digits                                "300", "-12", "+007"
//   "#" and hexadecimal digits                    "#1F", "-#7fff"
//   a radix 2..16 in decimal, "#", and digits     "16#FF", "8#17", "2#101"
//   of that radix
// The value must lie in -32767..32767. Anything else (no digits, a sign or
// "#" in another place, a digit that the radix does not have, a number out
// of range) does not convert; the function then returns false and leaves
// value unchanged.
bool ConvertInteger(std::string_view text, int16_t& value);

}  // namespace console

#endif  // CONSOLE_INTEGER_READ_H_
