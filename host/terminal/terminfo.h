#ifndef HOST_TERMINAL_TERMINFO_H_
#define HOST_TERMINAL_TERMINFO_H_

#include <string>

#include "host/terminal/key_decoder.h"
#include "host/terminal/key_stand_ins.h"

namespace pc {

class TerminalDescription;

// Appends a terminfo string to to without its padding marks ($<...>), so
// that it can be written without tputs. A null s appends nothing.
void AppendUnpadded(std::string& to, const char* s);

// Returns how the description numbers its function keys. It is the VT220's
// layout where kf13 is the VT220's F13 (CSI 25 ~), as in the descriptions
// of rxvt and the Linux console, and twelve keys for each set of shift
// keys otherwise.
FunctionKeyLayout FunctionKeyLayoutOf(const TerminalDescription& description);

// The function key (1..12) and the shift keys (as in KeyPress::held) of
// the description's kfN in a layout. key is 0 where the layout gives N no
// key. In the twelve-key layout, each set of shift keys has twelve
// numbers, in the order none, Shift, Ctrl, Ctrl-Shift, Alt and Alt-Shift
// (kf61 to kf63 are the last). In the VT220 layout, which is rxvt's, kf1 to
// kf10 are the keys alone, kf11 to kf20 the same keys with Shift, and kf21
// and kf22 Shift-F11 and Shift-F12; then kf23 to kf44 are the same 22 keys
// with Ctrl.
struct DescribedFunctionKey {
  int key = 0;
  uint8_t held = 0;
};
DescribedFunctionKey FunctionKeyOfCapability(int n, FunctionKeyLayout layout);

// Tells the decoder about the description's keys: the escape sequences of
// its function keys (kf1 to kf63) and of its cursor and editing keys, its
// function key layout, and the byte that its Backspace key sends.
void AddTerminfoKeys(const TerminalDescription& description,
                     KeyDecoder& decoder);

}  // namespace pc

#endif  // HOST_TERMINAL_TERMINFO_H_
