#include "host/terminal/key_stand_ins.h"

#include "pc/assert.h"
#include "pc/keys.h"

namespace pc {
namespace {

// Returns the press that F11 or F12 stands for in the VT220 layout, where
// only the forms with Shift are not already other keys.
KeyPress Vt220StandIn(int n, uint8_t held) {
  const bool shift = (held & KeyPress::kShift) != 0;
  const bool ctrl = (held & KeyPress::kCtrl) != 0;
  const bool alt = (held & KeyPress::kAlt) != 0;
  if (shift && !(ctrl && alt)) {
    if (n == 11) {
      if (alt) return key::Press(scan::kCapsLock);
      return key::Press(ctrl ? scan::kPadStar : scan::kPadMinus);
    }
    if (alt) return key::Grey(scan::kPadStar, KeyPress::kLeftCtrl);
    return ctrl ? CtrlBreakPress() : key::Press(scan::kPadPlus);
  }
  return key::Press(n == 11 ? scan::kF11 : scan::kF12, held);
}

}  // namespace

KeyPress CtrlBreakPress() {
  return key::Grey(scan::kScrollLock, KeyPress::kLeftCtrl);
}

KeyPress FunctionKeyStandIn(int n, uint8_t held, FunctionKeyLayout layout) {
  DOSUTILS_ASSERT(n == 11 || n == 12);
  if (layout == FunctionKeyLayout::kVt220) return Vt220StandIn(n, held);
  const bool shift = (held & KeyPress::kShift) != 0;
  const bool ctrl = (held & KeyPress::kCtrl) != 0;
  // The keys that are stood in for are pressed without shift keys, since
  // Shift and Ctrl only choose them.
  if (n == 11) {
    if (ctrl) {
      return shift ? key::Press(scan::kPadStar)
                   : key::Grey(scan::kPadStar, KeyPress::kLeftCtrl);
    }
    return key::Press(shift ? scan::kPadMinus : scan::kCapsLock);
  }
  return shift ? key::Press(scan::kPadPlus) : CtrlBreakPress();
}

KeyPress FunctionKeyPress(int n, uint8_t held, FunctionKeyLayout layout) {
  DOSUTILS_ASSERT(n >= 1 && n <= 12);
  if (n >= 11) return FunctionKeyStandIn(n, held, layout);
  return key::Press(static_cast<uint8_t>(scan::kF1 + n - 1), held);
}

KeyPress PrintScreenStandIn(const KeyPress& press) {
  const bool ctrl = (press.held & KeyPress::kCtrl) != 0;
  const bool alt = (press.held & KeyPress::kAlt) != 0;
  const bool shift = (press.held & KeyPress::kShift) != 0;
  if (press.grey || press.scan != key::ScanCodeOf('p') || !ctrl || !alt ||
      shift)
    return press;
  return key::Grey(scan::kPadStar);
}

}  // namespace pc
