#ifndef HOST_TERMINAL_VISIBLE_TEXT_H_
#define HOST_TERMINAL_VISIBLE_TEXT_H_

#include <cstdio>
#include <string>
#include <string_view>

namespace pc {

// Text for a terminal with its control characters made visible, so that
// bytes from outside (a file name in a message, say) cannot drive the
// terminal: C0 controls as ^@ .. ^_ (ESC as ^[), DEL as ^?, and C1
// controls, raw or UTF-8 encoded, as M-^@ .. M-^_. Tab, line feed and
// carriage return, which lay messages out, pass unchanged, and so does
// everything else.
std::string VisibleControls(std::string_view bytes);

// Writes bytes to a host stream and flushes it: to a terminal with its
// control characters made visible, to a file or pipe byte for byte. False
// (errno set) when they did not all get out.
bool WriteHostStream(FILE* to, std::string_view bytes);
// The same, byte for byte whatever the stream is.
bool WritePlainHostStream(FILE* to, std::string_view bytes);

}  // namespace pc

#endif  // HOST_TERMINAL_VISIBLE_TEXT_H_
