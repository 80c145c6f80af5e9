#ifndef HOST_TERMINAL_TERMINFO_H_
#define HOST_TERMINAL_TERMINFO_H_

#include <string>

#include "host/terminal/key_decoder.h"
#include "host/terminal/key_stand_ins.h"

namespace pc {

class TerminalDescription;

// Appends a terminfo string (nullptr: nothing) without its padding marks
// ($<...>), for writing it without tputs.
void AppendUnpadded(std::string& to, const char* s);

// How the description numbers its function keys: the VT220's layout where
// kf13 is the VT220's F13 (CSI 25 ~), as rxvt's and the Linux console's
// are, twelve keys for each set of shift keys otherwise.
FunctionKeyLayout FunctionKeyLayoutOf(const TerminalDescription& description);

// The function key (1..12) and the shift keys (KeyPress::held) of the
// description's kfN in a layout; key 0 where the layout gives N none. With
// twelve keys each set of shift keys has twelve numbers: none, Shift, Ctrl,
// Ctrl-Shift, Alt, Alt-Shift (kf61 to kf63 the last). In the VT220 layout,
// rxvt's: kf1 to kf10 alone, kf11 to kf20 with Shift, kf21 and kf22
// Shift-F11 and Shift-F12, then the same 22 with Ctrl (kf23 to kf44).
struct DescribedFunctionKey {
  int key = 0;
  uint8_t held = 0;
};
DescribedFunctionKey FunctionKeyOfCapability(int n, FunctionKeyLayout layout);

// Tells the decoder the description's keys: the escape sequences of its
// function keys (kf1 to kf63), cursor and editing keys, its function key
// layout and the byte of its Backspace key.
void AddTerminfoKeys(const TerminalDescription& description,
                     KeyDecoder& decoder);

}  // namespace pc

#endif  // HOST_TERMINAL_TERMINFO_H_
