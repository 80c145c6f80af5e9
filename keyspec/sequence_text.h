#ifndef KEYSPEC_SEQUENCE_TEXT_H_
#define KEYSPEC_SEQUENCE_TEXT_H_

#include <string>
#include <string_view>
#include <vector>

#include "keyspec/codes.h"

namespace keyspec {

// Returns bytes as one word without blanks, for scripts (setup --show and
// --set). A graphic ASCII character (21h..7Eh) stands for itself, except
// that "\" is written "\\". Every other byte (the blank, the control
// characters, 7Fh..FFh) is written as "\x" and two upper-case hexadecimal
// digits ("\x0D", "\xE6"). When also is given, that character is written
// as "\x" too.
std::string Escaped(std::string_view bytes, char also = '\0');
// Reads the form that Escaped writes into bytes. It accepts the hexadecimal
// digits in either case, and also a blank written as itself. Returns false,
// with the reason in why, for a "\" that is followed neither by "\" nor by
// "x" and two hexadecimal digits, and for a byte outside 20h..7Eh that is
// not written as "\x".
bool Unescaped(std::string_view text, std::string& bytes, std::string& why);

// Returns the value of a hexadecimal digit in either case, or -1 for any
// other character.
int HexValue(char c);

// The highest code that a definition may hold. A file reader drops FDh, and
// FEh and FFh mark the table.
inline constexpr ProducedCode kLastStoredCode = 0xFC;

// Returns the codes of a definition in the form that Escaped writes, or
// "\." alone for a definition without codes. For example, F1 sending LOGON
// and <SEND> is "LOGON\xE6".
std::string SequenceText(const std::vector<ProducedCode>& codes);
// Reads the form that SequenceText writes into codes; text must not be
// empty. Returns false, with the reason in why, in the cases that Unescaped
// refuses, for a code above FCh, and for a "\." that does not stand alone.
bool ParseSequence(std::string_view text, std::vector<ProducedCode>& codes,
                   std::string& why);

}  // namespace keyspec

#endif  // KEYSPEC_SEQUENCE_TEXT_H_
