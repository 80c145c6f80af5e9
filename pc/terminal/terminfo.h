#ifndef PC_TERMINAL_TERMINFO_H_
#define PC_TERMINAL_TERMINFO_H_

#include <string>

#include "pc/terminal/key_decoder.h"

namespace pc {

class TerminalDescription;

// Appends a terminfo string (nullptr: nothing) without its padding marks
// ($<...>), for writing it without tputs.
void AppendUnpadded(std::string& to, const char* s);

// Adds the escape sequences that the description gives its function,
// cursor and editing keys.
void AddTerminfoKeys(const TerminalDescription& description,
                     KeyDecoder& decoder);

}  // namespace pc

#endif  // PC_TERMINAL_TERMINFO_H_
