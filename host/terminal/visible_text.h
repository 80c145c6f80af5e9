#ifndef HOST_TERMINAL_VISIBLE_TEXT_H_
#define HOST_TERMINAL_VISIBLE_TEXT_H_

#include <cstdio>
#include <string>
#include <string_view>

namespace pc {

// Returns text for a terminal with its control characters made visible, so
// that bytes from outside (such as a file name in a message) cannot drive
// the terminal. C0 controls become ^@ .. ^_ (ESC becomes ^[), DEL becomes
// ^?, and C1 controls, raw or UTF-8 encoded, become M-^@ .. M-^_. Tab, line
// feed and carriage return, which lay messages out, pass unchanged, and so
// does everything else.
std::string VisibleControls(std::string_view bytes);

// Writes bytes to a host stream and flushes it. On a terminal, the control
// characters are made visible; a file or pipe gets the bytes unchanged.
// Returns false, with errno set, if they did not all get out.
bool WriteHostStream(FILE* to, std::string_view bytes);
// Does the same, but writes the bytes unchanged whatever the stream is.
bool WritePlainHostStream(FILE* to, std::string_view bytes);

}  // namespace pc

#endif  // HOST_TERMINAL_VISIBLE_TEXT_H_
