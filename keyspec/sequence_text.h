#ifndef KEYSPEC_SEQUENCE_TEXT_H_
#define KEYSPEC_SEQUENCE_TEXT_H_

#include <string>
#include <string_view>
#include <vector>

#include "keyspec/codes.h"

namespace keyspec {

// Bytes as one word without blanks, for scripts (setup --show and --set):
// a graphic ASCII character (21h..7Eh) stands for itself, but "\" is
// written "\\"; every other byte (the blank, control characters, 7Fh..FFh)
// is "\x" and two upper-case hexadecimal digits ("\x0D", "\xE6"). also, when
// given, is written as "\x" too.
std::string Escaped(std::string_view bytes, char also = '\0');
// Reads Escaped's form: the hexadecimal digits in either case, and a blank
// also as itself. False, with the reason in why, for a "\" followed by
// neither "\" nor "x" and two hexadecimal digits, and for a byte outside
// 20h..7Eh not written as "\x".
bool Unescaped(std::string_view text, std::string& bytes, std::string& why);

// The value of a hexadecimal digit in either case; -1 for another
// character.
int HexValue(char c);

// The highest code a definition may hold: a file reader drops FDh, and FEh
// and FFh mark the table.
inline constexpr ProducedCode kLastStoredCode = 0xFC;

// The codes of a definition in Escaped's form, "\." alone for a definition
// without codes. F1 sending LOGON and <SEND> is "LOGON\xE6".
std::string SequenceText(const std::vector<ProducedCode>& codes);
// Reads SequenceText's form into codes; text must not be empty. False,
// with the reason in why, as Unescaped, and for a code above FCh and a "\."
// that does not stand alone.
bool ParseSequence(std::string_view text, std::vector<ProducedCode>& codes,
                   std::string& why);

}  // namespace keyspec

#endif  // KEYSPEC_SEQUENCE_TEXT_H_
