#ifndef HOST_TERMINAL_STREAM_LOOK_H_
#define HOST_TERMINAL_STREAM_LOOK_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace pc {

class TerminalDescription;

// PC characters for a terminal's character stream (standard output on a
// terminal, beside the shell's own text, not the emulated screen): their
// glyphs in UTF-8 in the look the screen gives attribute in video mode
// (LookOf, with the description's colour decision), written with the
// description's strings, then the normal look again. A part of the look
// that the description has no string for is left out; without a usable
// description the glyphs come plain.
std::string TextInLook(std::string_view pc_text, uint8_t attribute,
                       uint8_t mode, const TerminalDescription& description);

}  // namespace pc

#endif  // HOST_TERMINAL_STREAM_LOOK_H_
