#ifndef PC_CP437_H_
#define PC_CP437_H_

#include <cstdint>
#include <string>

namespace pc {

// The PC's character set (code page 437) against Unicode.

// The glyph shown for a character code; 00h is a blank.
char32_t Cp437ToUnicode(uint8_t code);
// The same glyph encoded as UTF-8 (one to three bytes).
std::string Cp437ToUtf8(uint8_t code);
// The character code whose glyph is c, or -1 when the PC has none. ASCII
// maps to itself (so a typed control character stays one).
int UnicodeToCp437(char32_t c);

}  // namespace pc

#endif  // PC_CP437_H_
