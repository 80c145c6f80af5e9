#ifndef PC_CP437_H_
#define PC_CP437_H_

#include <cstdint>
#include <string>

namespace pc {

// Conversions between the PC's character set (code page 437) and Unicode.

// Returns the glyph shown for a character code. Code 00h shows as a blank.
char32_t Cp437ToUnicode(uint8_t code);
// Returns the same glyph encoded as UTF-8 (one to three bytes).
std::string Cp437ToUtf8(uint8_t code);
// Returns the character code whose glyph is c, or -1 when the PC has no such
// character. ASCII characters map to themselves, so a typed control
// character stays a control character.
int UnicodeToCp437(char32_t c);

}  // namespace pc

#endif  // PC_CP437_H_
