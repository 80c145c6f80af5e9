#include "pc/key_press.h"

#include <functional>
#include <map>
#include <ostream>
#include <string_view>

#include "pc/assert.h"
#include "pc/hex.h"
#include "pc/keys.h"

namespace pc {

void PrintTo(const KeyPress& press, std::ostream* os) {
  *os << key::Name(press);
}

namespace key {
namespace {

// The names of the main keyboard's keys as their caps show them, indexed by
// make code from 01h onwards. The entries of the shift and lock keys and of
// the keypad are empty.
constexpr const char* kCaps[] = {
    "", "Esc", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "-", "=",
    "", "",    "Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "[", "]",
    "", "",    "A", "S", "D", "F", "G", "H", "J", "K", "L", ";", "'", "`",
    "", "\\",  "Z", "X", "C", "V", "B", "N", "M", ",", ".", "/"};

std::string KeyName(uint8_t code, bool grey) {
  // The keypad's keys, indexed by make code from 47h onwards.
  static constexpr const char* kPad[] = {
      "Keypad 7", "Keypad 8", "Keypad 9", "Keypad -", "Keypad 4",
      "Keypad 5", "Keypad 6", "Keypad +", "Keypad 1", "Keypad 2",
      "Keypad 3", "Keypad 0", "Keypad ."};
  static constexpr const char* kCursor[] = {
      "Home", "Up",  "PgUp", "",     "Left", "",   "Right",
      "",     "End", "Down", "PgDn", "Ins",  "Del"};
  if (grey) {
    switch (code) {
      case scan::kEnter:
        return "Keypad Enter";
      case scan::kCtrl:
        return "Right Ctrl";
      case scan::kSlash:
        return "Keypad /";
      case scan::kPadStar:
        return "PrtSc";
      case scan::kAlt:
        return "Right Alt";
      case scan::kScrollLock:
        return "Break";
      default:
        if (code >= scan::kHome && code <= scan::kDel &&
            kCursor[code - scan::kHome][0] != '\0') {
          return kCursor[code - scan::kHome];
        }
        return "Grey key " + Hex2(code) + "h";
    }
  }
  if (code < std::size(kCaps) && kCaps[code][0] != '\0') return kCaps[code];
  if (code >= scan::kF1 && code < scan::kF1 + 10) {
    // The number is appended rather than written as "F" + ..., because
    // g++ 12 wrongly warns of an overlapping copy in the optimised build.
    std::string name = "F";
    name += std::to_string(code - scan::kF1 + 1);
    return name;
  }
  if (code >= scan::kHome && code <= scan::kDel) {
    return kPad[code - scan::kHome];
  }
  switch (code) {
    case scan::kBackspace:
      return "Backspace";
    case scan::kTab:
      return "Tab";
    case scan::kEnter:
      return "Enter";
    case scan::kCtrl:
      return "Ctrl";
    case 0x2A:
      return "Left Shift";
    case 0x36:
      return "Right Shift";
    case scan::kPadStar:
      return "Keypad *";
    case scan::kAlt:
      return "Alt";
    case scan::kSpace:
      return "Space";
    case scan::kCapsLock:
      return "Caps Lock";
    case scan::kNumLock:
      return "Num Lock";
    case scan::kScrollLock:
      return "Scroll Lock";
    case scan::kSysRq:
      return "SysRq";
    case scan::kF11:
      return "F11";
    case scan::kF12:
      return "F12";
    default:
      return "Key " + Hex2(code) + "h";
  }
}

std::string HeldPrefix(uint8_t held) {
  std::string s;
  if (held & KeyPress::kLeftCtrl) s += "Ctrl-";
  if (held & KeyPress::kRightCtrl) s += "Right Ctrl-";
  if (held & KeyPress::kLeftAlt) s += "Alt-";
  if (held & KeyPress::kRightAlt) s += "Right Alt-";
  if (held & KeyPress::kLeftShift) s += "Shift-";
  if (held & KeyPress::kRightShift) s += "Right Shift-";
  return s;
}

void AddLock(std::string& locks, const char* name, KeyPress::Lock lock) {
  if (lock == KeyPress::Lock::kAsItIs) return;
  locks += locks.empty() ? " (" : ", ";
  locks += name;
  locks += lock == KeyPress::Lock::kOn ? " on" : " off";
}

}  // namespace

KeyPress PadDigit(int d, uint8_t held) {
  DOSUTILS_ASSERT(d >= 0 && d <= 9);
  return Press(scan::kPadDigits[d], held);
}

KeyPress PressOfChar(uint8_t c) {
  constexpr uint8_t kCtrl = KeyPress::kLeftCtrl;
  switch (c) {
    case 0x00:
      return Press(ScanOf(ForChar('2')), kCtrl);
    case 0x08:
      return Press(scan::kBackspace);
    case 0x09:
      return Press(scan::kTab);
    case 0x0A:
      return Press(scan::kEnter, kCtrl);
    case 0x0D:
      return Press(scan::kEnter);
    case 0x1B:
      return Press(scan::kEsc);
    case 0x1C:
      return Press(ScanOf(ForChar('\\')), kCtrl);
    case 0x1D:
      return Press(ScanOf(ForChar(']')), kCtrl);
    case 0x1E:
      return Press(ScanOf(ForChar('6')), kCtrl);
    case 0x1F:
      return Press(ScanOf(ForChar('-')), kCtrl);
    case 0x7F:
      return Press(scan::kBackspace, kCtrl);
    default:
      break;
  }
  if (c >= 0x80) return AltKeypad(c);
  if (c < 0x20)
    return Press(ScanCodeOf(static_cast<uint8_t>('a' + c - 1)), kCtrl);
  return Press(ScanCodeOf(c), IsShifted(c) ? KeyPress::kLeftShift : 0);
}

bool IsCtrlWith(const KeyPress& press, uint8_t code) {
  return press.scan == code && !press.grey &&
         (press.held & KeyPress::kCtrl) != 0 &&
         (press.held & KeyPress::kAlt) == 0;
}

std::optional<KeyPress> PressNamed(std::string_view name) {
  // Only a name spelled exactly as Name spells it is accepted.
  auto named = [full = std::string(name)](const KeyPress& p) {
    return Name(p) == full ? std::optional<KeyPress>(p) : std::nullopt;
  };
  KeyPress press;
  unsigned c = 0;
  if (name.starts_with("Character ") &&
      std::sscanf(std::string(name.substr(10)).c_str(), "%2Xh", &c) == 1) {
    return named(AltKeypad(static_cast<uint8_t>(c)));
  }
  // The locks come in brackets at the end.
  if (size_t open = name.find(" ("); open != std::string_view::npos) {
    if (!name.ends_with(")")) return std::nullopt;
    std::string_view locks = name.substr(open + 2, name.size() - open - 3);
    name = name.substr(0, open);
    for (;;) {
      size_t end = locks.find(", ");
      std::string_view lock = locks.substr(0, end);
      KeyPress::Lock* which = lock.starts_with("Caps Lock ")  ? &press.caps_lock
                              : lock.starts_with("Num Lock ") ? &press.num_lock
                                                              : nullptr;
      if (which == nullptr || *which != KeyPress::Lock::kAsItIs) {
        return std::nullopt;
      }
      std::string_view state = lock.substr(lock.rfind(' ') + 1);
      if (state == "on") {
        *which = KeyPress::Lock::kOn;
      } else if (state == "off") {
        *which = KeyPress::Lock::kOff;
      } else {
        return std::nullopt;
      }
      if (end == std::string_view::npos) break;
      locks = locks.substr(end + 2);
    }
  }
  // The shift keys come in Name's order, followed by the key, which may
  // itself be "-".
  static constexpr struct {
    const char* prefix;
    uint8_t held;
  } kHeld[] = {
      {"Ctrl-", KeyPress::kLeftCtrl},   {"Right Ctrl-", KeyPress::kRightCtrl},
      {"Alt-", KeyPress::kLeftAlt},     {"Right Alt-", KeyPress::kRightAlt},
      {"Shift-", KeyPress::kLeftShift}, {"Right Shift-", KeyPress::kRightShift},
  };
  for (const auto& h : kHeld) {
    if (name.size() > std::string_view(h.prefix).size() &&
        name.starts_with(h.prefix)) {
      press.held |= h.held;
      name.remove_prefix(std::string_view(h.prefix).size());
    }
  }
  // Each key's name, once. Where two keys have the same name, the first one
  // counts.
  static const std::map<std::string, KeyPress, std::less<>> kKeys = [] {
    std::map<std::string, KeyPress, std::less<>> keys;
    for (int code = 1; code <= 0xFF; ++code) {
      for (bool grey : {false, true}) {
        keys.emplace(KeyName(static_cast<uint8_t>(code), grey),
                     KeyPress{static_cast<uint8_t>(code), grey});
      }
    }
    return keys;
  }();
  auto key = kKeys.find(name);
  if (key == kKeys.end()) return std::nullopt;
  press.scan = key->second.scan;
  press.grey = key->second.grey;
  return named(press);
}

std::string Name(const KeyPress& press) {
  if (press.scan == 0) return "Character " + Hex2(press.character) + "h";
  std::string locks;
  AddLock(locks, "Caps Lock", press.caps_lock);
  AddLock(locks, "Num Lock", press.num_lock);
  if (!locks.empty()) locks += ")";
  return HeldPrefix(press.held) + KeyName(press.scan, press.grey) + locks;
}

}  // namespace key
}  // namespace pc
