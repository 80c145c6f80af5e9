#ifndef PC_TERMINAL_TERMINFO_H_
#define PC_TERMINAL_TERMINFO_H_

#include <string>

#include "pc/terminal/key_decoder.h"

namespace pc {

// The colours that the terminal on fd has according to its description
// ($TERM); 0 for none, -1 when the terminal type is unknown. Sends nothing
// to the terminal.
int TerminfoColours(int fd);

// Whether the screen can be drawn on the terminal on fd, by its
// description ($TERM). Sends nothing to the terminal.
enum class TerminalFit {
  kUnknown,     // no description of the type
  kCannotDraw,  // no cursor addressing (cup) or no screen clear (clear)
  kUsable,
};
TerminalFit TerminfoFit(int fd);

// A string capability of the current ncurses terminal, or nullptr when its
// description lacks it.
const char* Capability(const char* name);

// Appends a terminfo string (nullptr: nothing) without its padding marks
// ($<...>), for writing it without tputs.
void AppendUnpadded(std::string& to, const char* s);

// Adds the escape sequences that the current ncurses terminal's
// description gives its function, cursor and editing keys.
void AddTerminfoKeys(KeyDecoder& decoder);

}  // namespace pc

#endif  // PC_TERMINAL_TERMINFO_H_
