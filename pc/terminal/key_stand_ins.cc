/*
 * Rewrites presses of F11, F12 and Ctrl-Alt-P as the PC keys they stand for; each result depends
 * only on the arguments, and F12 without Shift shares the Ctrl-Break press.
 */
#include "pc/terminal/key_stand_ins.h"

#include "pc/assert.h"
#include "pc/keys.h"

namespace pc {

KeyPress CtrlBreakPress() {
  return key::Grey(scan::kScrollLock, KeyPress::kLeftCtrl);
}

KeyPress FunctionKeyStandIn(int n, uint8_t held) {
  DOSUTILS_ASSERT(n == 11 || n == 12);
  const bool shift = (held & KeyPress::kShift) != 0;
  const bool ctrl = (held & KeyPress::kCtrl) != 0;
  // The keys stood in for are pressed alone: Shift and Ctrl chose them.
  if (n == 11) {
    if (ctrl) {
      return shift ? key::Press(scan::kPadStar)
                   : key::Grey(scan::kPadStar, KeyPress::kLeftCtrl);
    }
    return key::Press(shift ? scan::kPadMinus : scan::kCapsLock);
  }
  return shift ? key::Press(scan::kPadPlus) : CtrlBreakPress();
}

KeyPress PrintScreenStandIn(const KeyPress& press) {
  const bool ctrl = (press.held & KeyPress::kCtrl) != 0;
  const bool alt = (press.held & KeyPress::kAlt) != 0;
  const bool shift = (press.held & KeyPress::kShift) != 0;
  // Ctrl-Alt-Shift-P comes back unchanged, as does a grey key that shares P's scan code.
  if (press.grey || press.scan != key::ScanCodeOf('p') || !ctrl || !alt ||
      shift)
    return press;
  return key::Grey(scan::kPadStar);
}

}  // namespace pc
