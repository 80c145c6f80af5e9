#ifndef PC_TERMINAL_KEY_STAND_INS_H_
#define PC_TERMINAL_KEY_STAND_INS_H_

#include <cstdint>

#include "pc/key_press.h"

namespace pc {

// F11 and F12 give the programs no key word (they read the 84-key
// keyboard's words), so they stand in for keys that a terminal or a
// keyboard may lack: F11 (also with Alt) is Caps Lock, Ctrl-F11 Ctrl-PrtSc,
// F12 (also with Ctrl or Alt) Ctrl-Break, and Shift-F11, Shift-F12 and
// Ctrl-Shift-F11 the keypad's -, + and *, which setup's sequence entry
// cannot do without. The press that F11 (n = 11) or F12 (n = 12) with the
// shift keys held (KeyPress::held) stands for.
KeyPress FunctionKeyStandIn(int n, uint8_t held);

// Pause, which a terminal may report, is Ctrl-Break as well.
KeyPress CtrlBreakPress();

// Few terminals send PrtSc (desktops keep it for their own screenshots), so
// Ctrl-Alt-P stands in for it: the press that a press stands for, which is
// the press itself but for Ctrl-Alt-P, which becomes PrtSc. The PC gives
// Ctrl-Alt-P the word of Alt-P, which Alt-P still gives.
KeyPress PrintScreenStandIn(const KeyPress& press);

}  // namespace pc

#endif  // PC_TERMINAL_KEY_STAND_INS_H_
