#ifndef HOST_TERMINAL_KEY_STAND_INS_H_
#define HOST_TERMINAL_KEY_STAND_INS_H_

#include <cstdint>

#include "pc/key_press.h"

namespace pc {

// How a terminal numbers its function keys, which decides what its F11 and
// F12 can stand in for.
enum class FunctionKeyLayout : uint8_t {
  // xterm's and most others': F11 and F12 are keys of their own, and a
  // description numbers twelve keys for each set of shift keys (kf13 is
  // Shift-F1, kf25 Ctrl-F1).
  kTwelveKeys,
  // The VT220's, which rxvt and the Linux console keep: Shift with F1 to
  // F10 sends F11 to F20, so the bytes of F11 and F12 are those of Shift-F1
  // and Shift-F2 (kf13 is CSI 25 ~, Shift-F3).
  kVt220,
};

// F11 and F12 give the programs no key word (they read the 84-key
// keyboard's words), so they stand in for keys that a terminal or a
// keyboard may lack: Caps Lock, Ctrl-PrtSc, Ctrl-Break, and the keypad's
// -, + and *, which setup's sequence entry cannot do without.
//
// With twelve keys: F11 (also with Alt) is Caps Lock, Ctrl-F11 Ctrl-PrtSc,
// F12 (also with Ctrl or Alt) Ctrl-Break, and Shift-F11, Shift-F12 and
// Ctrl-Shift-F11 the keypad's -, + and *.
//
// In the VT220 layout F11 and F12 with Shift are the only forms that are
// no other key: Shift-F11, Shift-F12 and Ctrl-Shift-F11 are the keypad's -,
// + and * as above, Ctrl-Shift-F12 is Ctrl-Break, Alt-Shift-F11 Caps Lock
// and Alt-Shift-F12 Ctrl-PrtSc. Without Shift they are the PC's own F11 and
// F12, which only the enhanced keyboard's functions read.
//
// The press that F11 (n = 11) or F12 (n = 12) with the shift keys held
// (KeyPress::held) stands for.
KeyPress FunctionKeyStandIn(
    int n, uint8_t held,
    FunctionKeyLayout layout = FunctionKeyLayout::kTwelveKeys);

// Function key n (1..12) of a terminal with the shift keys held: F1 to F10
// as they are, F11 and F12 as what they stand in for.
KeyPress FunctionKeyPress(int n, uint8_t held, FunctionKeyLayout layout);

// Pause, which a terminal may report, is Ctrl-Break as well.
KeyPress CtrlBreakPress();

// Few terminals send PrtSc (desktops keep it for their own screenshots), so
// Ctrl-Alt-P stands in for it: the press that a press stands for, which is
// the press itself but for Ctrl-Alt-P, which becomes PrtSc. The PC gives
// Ctrl-Alt-P the word of Alt-P, which Alt-P still gives.
KeyPress PrintScreenStandIn(const KeyPress& press);

}  // namespace pc

#endif  // HOST_TERMINAL_KEY_STAND_INS_H_
