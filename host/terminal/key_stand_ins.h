#ifndef HOST_TERMINAL_KEY_STAND_INS_H_
#define HOST_TERMINAL_KEY_STAND_INS_H_

#include <cstdint>

#include "pc/key_press.h"

namespace pc {

// How a terminal numbers its function keys. The layout decides what the
// terminal's F11 and F12 can stand in for.
enum class FunctionKeyLayout : uint8_t {
  // The layout of xterm and most other terminals. F11 and F12 are keys of
  // their own, and a description numbers twelve keys for each set of shift
  // keys (kf13 is Shift-F1, and kf25 is Ctrl-F1).
  kTwelveKeys,
  // The VT220's layout, which rxvt and the Linux console keep. Shift with
  // F1 to F10 sends F11 to F20, so F11 and F12 send the same bytes as
  // Shift-F1 and Shift-F2 (and kf13 is CSI 25 ~, Shift-F3).
  kVt220,
};

// F11 and F12 give the programs no key word, since the programs read the
// key words of the 84-key keyboard. The two keys therefore stand in for
// keys that a terminal or a keyboard may lack: Caps Lock, Ctrl-PrtSc,
// Ctrl-Break, and the keypad's -, + and *, which setup's sequence entry
// cannot do without.
//
// In the twelve-key layout, F11 (also with Alt) is Caps Lock, Ctrl-F11 is
// Ctrl-PrtSc, F12 (also with Ctrl or Alt) is Ctrl-Break, and Shift-F11,
// Shift-F12 and Ctrl-Shift-F11 are the keypad's -, + and *.
//
// In the VT220 layout, F11 and F12 with Shift are the only forms that are
// not some other key. Shift-F11, Shift-F12 and Ctrl-Shift-F11 are the
// keypad's -, + and * as above, Ctrl-Shift-F12 is Ctrl-Break,
// Alt-Shift-F11 is Caps Lock and Alt-Shift-F12 is Ctrl-PrtSc. Without
// Shift, they are the PC's own F11 and F12, which only the enhanced
// keyboard's functions read.
//
// Returns the press that F11 (n = 11) or F12 (n = 12) stands for with the
// shift keys in held (as in KeyPress::held).
KeyPress FunctionKeyStandIn(
    int n, uint8_t held,
    FunctionKeyLayout layout = FunctionKeyLayout::kTwelveKeys);

// Returns the press of a terminal's function key n (1..12) with the shift
// keys in held. F1 to F10 are pressed as they are, and F11 and F12 as the
// keys they stand in for.
KeyPress FunctionKeyPress(int n, uint8_t held, FunctionKeyLayout layout);

// Returns the press of Ctrl-Break, which Pause also gives when a terminal
// reports it.
KeyPress CtrlBreakPress();

// Few terminals send PrtSc, since desktops keep it for their own
// screenshots, so Ctrl-Alt-P stands in for it. Returns the press that press
// stands for: PrtSc for Ctrl-Alt-P, and press itself for every other press.
// The PC would give Ctrl-Alt-P the key word of Alt-P, which Alt-P still
// gives.
KeyPress PrintScreenStandIn(const KeyPress& press);

}  // namespace pc

#endif  // HOST_TERMINAL_KEY_STAND_INS_H_
