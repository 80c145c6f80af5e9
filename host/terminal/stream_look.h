#ifndef HOST_TERMINAL_STREAM_LOOK_H_
#define HOST_TERMINAL_STREAM_LOOK_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace pc {

class TerminalDescription;

// Returns PC characters for a terminal's character stream, that is, for
// standard output on a terminal beside the shell's own text rather than on
// the emulated screen. The result holds the characters' glyphs in UTF-8 in
// the look that the screen gives attribute in video mode (see LookOf, with
// the description's colour decision), written with the description's
// strings, and then the normal look again. A part of the look for which
// the description has no string is left out. Without a usable description,
// the glyphs come plain.
std::string TextInLook(std::string_view pc_text, uint8_t attribute,
                       uint8_t mode, const TerminalDescription& description);

}  // namespace pc

#endif  // HOST_TERMINAL_STREAM_LOOK_H_
