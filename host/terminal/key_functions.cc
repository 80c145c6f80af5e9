// The key mapper's keys that come as escape sequences: which key a
// sequence names, and its press.
#include <iterator>

#include "host/terminal/key_mapper.h"
#include "host/terminal/key_stand_ins.h"

namespace pc {
namespace {

// The kitty protocol's numbers for keys without a character.
constexpr uint32_t kKittyPrint = 57361;
constexpr uint32_t kKittyPause = 57362;
constexpr uint32_t kKittyPadFirst = 57399;  // KP_0

// The lock modifier bit of Num Lock.
constexpr int kNumLockBit = 128;

}  // namespace

KeyMapper::Fn KeyMapper::TildeFunction(long n, uint8_t* held) {
  // The VT220's F13 to F20, which rxvt and the Linux console send for
  // Shift-F3 to Shift-F10.
  constexpr long kShiftCodes[] = {25, 26, 28, 29, 31, 32, 33, 34};
  for (size_t i = 0; i < std::size(kShiftCodes); ++i) {
    if (n == kShiftCodes[i]) {
      *held |= KeyPress::kLeftShift;
      return static_cast<Fn>(static_cast<int>(Fn::kF3) + static_cast<int>(i));
    }
  }
  switch (n) {
    case 1:
    case 7:
      return Fn::kHome;
    case 2:
      return Fn::kIns;
    case 3:
      return Fn::kDel;
    case 4:
    case 8:
      return Fn::kEnd;
    case 5:
      return Fn::kPgUp;
    case 6:
      return Fn::kPgDn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return static_cast<Fn>(static_cast<int>(Fn::kF1) + n - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return static_cast<Fn>(static_cast<int>(Fn::kF6) + n - 17);
    case 23:
      return Fn::kF11;
    case 24:
      return Fn::kF12;
    default:
      return Fn::kNone;
  }
}

KeyMapper::Fn KeyMapper::FinalFunction(char final_byte) {
  switch (final_byte) {
    case 'A':
      return Fn::kUp;
    case 'B':
      return Fn::kDown;
    case 'C':
      return Fn::kRight;
    case 'D':
      return Fn::kLeft;
    case 'E':
      return Fn::kBegin;
    case 'F':
      return Fn::kEnd;
    case 'H':
      return Fn::kHome;
    case 'P':
      return Fn::kF1;
    case 'Q':
      return Fn::kF2;
    case 'R':
      return Fn::kF3;
    case 'S':
      return Fn::kF4;
    case 'Z':
      return Fn::kBackTab;
    // The application keypad.
    case 'j':
      return Fn::kPadStar;
    case 'k':
      return Fn::kPadPlus;
    case 'l':
      return Fn::kPadComma;
    case 'm':
      return Fn::kPadMinus;
    case 'n':
      return Fn::kPadDot;
    case 'o':
      return Fn::kPadSlash;
    case 'M':
      return Fn::kPadEnter;
    case 'X':
      return Fn::kPadEqual;
    default:
      if (final_byte >= 'p' && final_byte <= 'y') {
        return static_cast<Fn>(static_cast<int>(Fn::kPad0) + final_byte - 'p');
      }
      return Fn::kNone;
  }
}

KeyMapper::Fn KeyMapper::LinuxConsolePad(char final_byte) {
  switch (final_byte) {
    case 'l':
      return Fn::kPadPlus;
    case 'S':
      return Fn::kPadMinus;
    case 'R':
      return Fn::kPadStar;
    case 'Q':
      return Fn::kPadSlash;
    default:
      return Fn::kNone;
  }
}

KeyMapper::Fn KeyMapper::KittyFunction(uint32_t code) {
  // KP_0 on: the digits, then . / * - + Enter = and the separator, then
  // the keypad's cursor keys and Begin.
  static constexpr Fn kPad[] = {
      Fn::kPad0,     Fn::kPad1,     Fn::kPad2,     Fn::kPad3,     Fn::kPad4,
      Fn::kPad5,     Fn::kPad6,     Fn::kPad7,     Fn::kPad8,     Fn::kPad9,
      Fn::kPadDot,   Fn::kPadSlash, Fn::kPadStar,  Fn::kPadMinus, Fn::kPadPlus,
      Fn::kPadEnter, Fn::kPadEqual, Fn::kPadComma, Fn::kPadLeft,  Fn::kPadRight,
      Fn::kPadUp,    Fn::kPadDown,  Fn::kPadPgUp,  Fn::kPadPgDn,  Fn::kPadHome,
      Fn::kPadEnd,   Fn::kPadIns,   Fn::kPadDel,   Fn::kBegin};
  if (code >= kKittyPadFirst && code < kKittyPadFirst + std::size(kPad)) {
    return kPad[code - kKittyPadFirst];
  }
  if (code == kKittyPrint) return Fn::kPrint;
  if (code == kKittyPause) return Fn::kPause;
  // Lock and modifier keys, media keys and F13 on: nothing.
  return Fn::kNone;
}

void KeyMapper::Function(Fn fn, uint8_t held, int locks) {
  const bool shift = (held & KeyPress::kShift) != 0;
  auto press = [&](const KeyPress& p) { Emit(KeyEvent::Press(p)); };
  // A keypad key that Num Lock switches: Num Lock as the terminal reports
  // it, or else as gives what it sent (a digit or a cursor key), which with
  // Shift is the other state.
  auto pad = [&](uint8_t code, bool digit) {
    KeyPress p = key::Press(code, held);
    if (locks < 0 && digit && keypad_positions_) {
      // The terminal sent the key's position, not its Num Lock state.
      press(p);
      return;
    }
    bool on = locks >= 0 ? (locks & kNumLockBit) != 0 : digit != shift;
    p.num_lock = on ? KeyPress::Lock::kOn : KeyPress::Lock::kOff;
    press(p);
  };
  const int i = static_cast<int>(fn);
  if (fn >= Fn::kF1 && fn <= Fn::kF10) {
    press(key::Press(
        static_cast<uint8_t>(scan::kF1 + i - static_cast<int>(Fn::kF1)), held));
    return;
  }
  if (fn >= Fn::kPad0 && fn <= Fn::kPad9) {
    pad(key::PadDigit(i - static_cast<int>(Fn::kPad0)).scan, true);
    return;
  }
  switch (fn) {
    case Fn::kUp:
      return press(key::Grey(scan::kUp, held));
    case Fn::kDown:
      return press(key::Grey(scan::kDown, held));
    case Fn::kLeft:
      return press(key::Grey(scan::kLeft, held));
    case Fn::kRight:
      return press(key::Grey(scan::kRight, held));
    case Fn::kHome:
      return press(key::Grey(scan::kHome, held));
    case Fn::kEnd:
      return press(key::Grey(scan::kEnd, held));
    case Fn::kPgUp:
      return press(key::Grey(scan::kPgUp, held));
    case Fn::kPgDn:
      return press(key::Grey(scan::kPgDn, held));
    case Fn::kIns:
      return press(key::Grey(scan::kIns, held));
    case Fn::kDel:
      return press(key::Grey(scan::kDel, held));
    case Fn::kBegin:
      return pad(scan::kPadCenter, false);
    case Fn::kPadLeft:
      return pad(scan::kLeft, false);
    case Fn::kPadRight:
      return pad(scan::kRight, false);
    case Fn::kPadUp:
      return pad(scan::kUp, false);
    case Fn::kPadDown:
      return pad(scan::kDown, false);
    case Fn::kPadPgUp:
      return pad(scan::kPgUp, false);
    case Fn::kPadPgDn:
      return pad(scan::kPgDn, false);
    case Fn::kPadHome:
      return pad(scan::kHome, false);
    case Fn::kPadEnd:
      return pad(scan::kEnd, false);
    case Fn::kPadIns:
      return pad(scan::kIns, false);
    case Fn::kPadDel:
      return pad(scan::kDel, false);
    case Fn::kPadDot:
      return pad(scan::kDel, true);
    case Fn::kBackTab:
      return press(key::Press(scan::kTab, held | KeyPress::kLeftShift));
    case Fn::kF11:
      return press(FunctionKeyStandIn(11, held, layout_));
    case Fn::kF12:
      return press(FunctionKeyStandIn(12, held, layout_));
    case Fn::kPause:
      return press(CtrlBreakPress());
    case Fn::kPrint:
      // PrtSc alone prints the screen and gives no word; Ctrl-PrtSc does.
      return press(key::Grey(scan::kPadStar, held));
    case Fn::kPadStar:
      return press(key::Press(scan::kPadStar, held));
    case Fn::kPadPlus:
      return press(key::Press(scan::kPadPlus, held));
    case Fn::kPadMinus:
      return press(key::Press(scan::kPadMinus, held));
    case Fn::kPadSlash:
      return press(key::Grey(scan::kSlash, held));
    case Fn::kPadEnter:
      return press(key::Grey(scan::kEnter, held));
    case Fn::kPadComma: {
      // The PC's keypad has no comma: the main keyboard's.
      KeyPress p = key::PressOfChar(',');
      p.held |= held;
      return press(p);
    }
    case Fn::kPadEqual: {
      KeyPress p = key::PressOfChar('=');
      p.held |= held;
      return press(p);
    }
    default:
      return;
  }
}

}  // namespace pc
