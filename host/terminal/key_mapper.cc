#include "host/terminal/key_mapper.h"

#include <cstring>

#include "pc/cp437.h"

namespace pc {
namespace {

constexpr uint8_t kEscByte = 0x1B;

// Returns the shift keys of a modifier parameter, plus Alt if an Esc came
// before the key. The parameter is 1 plus the bits of Shift (1), Alt (2)
// and Ctrl (4); the other bits are keys that the PC lacks.
uint8_t HeldOf(int modifier_param, bool alt) {
  int bits = modifier_param >= 1 ? modifier_param - 1 : 0;
  uint8_t held = alt ? KeyPress::kLeftAlt : 0;
  if (bits & 1) held |= KeyPress::kLeftShift;
  if (bits & 2) held |= KeyPress::kLeftAlt;
  if (bits & 4) held |= KeyPress::kLeftCtrl;
  return held;
}

KeyPress With(KeyPress p, uint8_t held) {
  p.held |= held;
  return p;
}

// The lock modifier bit of Num Lock.
constexpr int kNumLockBit = 128;

}  // namespace

size_t KeyMapper::AddListed(KeyEvent event) {
  listed_.push_back(event);
  return listed_.size() - 1;
}

std::vector<KeyEvent> KeyMapper::Map(const KeyToken& t) {
  out_.clear();
  const bool after_cr = after_cr_;
  after_cr_ = false;
  switch (t.kind) {
    case KeyToken::Kind::kChar:
      MapChar(t.code, t.alt, after_cr);
      break;
    case KeyToken::Kind::kByte:
      // A byte that is not UTF-8 stands for the PC's character of that
      // code.
      Emit(KeyEvent::Typed(key::AltKeypad(static_cast<uint8_t>(t.code))));
      break;
    case KeyToken::Kind::kCsi:
      MapCsi(t);
      break;
    case KeyToken::Kind::kSs3:
      MapSs3(t);
      break;
    case KeyToken::Kind::kListed:
      if (t.code < listed_.size()) {
        KeyEvent e = listed_[t.code];
        if (t.alt && e.kind == KeyEvent::Kind::kPress) {
          e.press.held |= KeyPress::kLeftAlt;
        }
        Emit(e);
      }
      break;
  }
  return std::move(out_);
}

void KeyMapper::MapChar(uint32_t c, bool alt, bool after_cr) {
  if (c >= 0x80) {
    Typed(c);
    return;
  }
  KeyPress p;
  bool typed = false;
  switch (c) {
    case '\r':
      p = key::Press(scan::kEnter);
      after_cr_ = input_ == KeyInput::kScript;
      break;
    case '\n':
      if (input_ == KeyInput::kScript) {
        if (after_cr) return;
        p = key::Press(scan::kEnter);
      } else if (line_feed_is_pad_enter_) {
        p = key::Grey(scan::kEnter);
      } else {
        p = key::PressOfChar('\n');  // Ctrl-Enter
      }
      break;
    case 0x7F:
      p = key::Press(scan::kBackspace);
      break;
    case 0x08:
      // Where Backspace sends DEL, terminals send BS for Ctrl-Backspace
      // (and for Ctrl-H, which the PC gives the same character as
      // Backspace).
      p = key::Press(scan::kBackspace,
                     input_ == KeyInput::kTerminal && backspace_byte_ == 0x7F
                         ? KeyPress::kLeftCtrl
                         : 0);
      break;
    default:
      p = key::PressOfChar(static_cast<uint8_t>(c));
      typed = c >= 0x20 && !alt;
      break;
  }
  if (alt) p.held |= KeyPress::kLeftAlt;
  Emit(typed ? KeyEvent::Typed(p) : KeyEvent::Press(p));
}

void KeyMapper::Typed(uint32_t codepoint) {
  if (codepoint < 0x80) {
    Emit(KeyEvent::Typed(key::PressOfChar(static_cast<uint8_t>(codepoint))));
    return;
  }
  // Characters beyond ASCII are typed on the PC with Alt and the keypad.
  int code = UnicodeToCp437(codepoint);
  if (code >= 0) {
    Emit(KeyEvent::Typed(key::AltKeypad(static_cast<uint8_t>(code))));
  }
}

int KeyMapper::LockBits(int modifier_param) const {
  if (!kitty_mode_) return -1;
  return modifier_param >= 1 ? modifier_param - 1 : 0;
}

void KeyMapper::CapsFromModifiers(int modifier_param) {
  int bits = LockBits(modifier_param);
  if (bits < 0) return;
  int on = (bits & 64) != 0 ? 1 : 0;
  if (on == caps_reported_) return;
  caps_reported_ = on;
  Emit(KeyEvent::CapsState(on != 0));
}

void KeyMapper::MapCsi(const KeyToken& t) {
  const char final_byte = t.final_byte;
  if (t.marker != 0) {
    // A report from the terminal (private parameters), not a key.
    if (t.marker == '?' && final_byte == 'u') Emit(KeyEvent::KittyReply());
    return;
  }
  if (!t.intermediates.empty()) return;
  const int m = static_cast<int>(t.Param(1, 0, 1));
  switch (final_byte) {
    case '~':
    case '^':
    case '$':
    case '@':
      return MapNumberedKey(t, m);
    case 'u':
      return MapKittyCsi(t, m);
    case 'a':
    case 'b':
    case 'c':
    case 'd':
      // rxvt: Shift with an arrow key.
      if (t.HasParams()) return;
      Function(FinalFunction(static_cast<char>(final_byte - 'a' + 'A')),
               HeldOf(2, t.alt), -1);
      return;
    default:
      break;
  }
  KeyFunction fn = FinalFunction(final_byte);
  if (fn == KeyFunction::kNone) return;
  bool letter_key = std::strchr("ABCDEFHPQRSZ", final_byte) != nullptr;
  // Keypad final bytes in CSI form are keys only with a modifier parameter.
  // Without one, they are reports (CSI M is a mouse report).
  if (!letter_key && t.params.size() < 2) return;
  CapsFromModifiers(m);
  Function(fn, HeldOf(m, t.alt), LockBits(m));
}

void KeyMapper::MapNumberedKey(const KeyToken& t, int m) {
  const char final_byte = t.final_byte;
  long n = t.Param(0, 0, 0);
  if (final_byte == '~' && n == 27 && t.params.size() >= 3) {
    // modifyOtherKeys: CSI 27 ; modifiers ; key ~
    CapsFromModifiers(m);
    NoteAltReport(static_cast<uint32_t>(t.Param(2, 0, 0)), m);
    KittyKey(static_cast<uint32_t>(t.Param(2, 0, 0)), 0, m, {}, t.alt);
    return;
  }
  uint8_t held = HeldOf(m, t.alt);
  KeyFunction fn = TildeFunction(n, &held);
  if (fn == KeyFunction::kNone) return;
  // In the VT220 layout, the codes of F11 and F12 without a modifier are
  // Shift-F1 and Shift-F2. rxvt's Shift forms of F11 and F12 (CSI 23 $,
  // CSI 23 @) and codes with xterm's modifier parameters mean F11 and F12.
  if (layout_ == FunctionKeyLayout::kVt220 && t.params.size() < 2 &&
      (final_byte == '~' || final_byte == '^') &&
      (fn == KeyFunction::kF11 || fn == KeyFunction::kF12)) {
    fn = fn == KeyFunction::kF11 ? KeyFunction::kF1 : KeyFunction::kF2;
    held |= KeyPress::kLeftShift;
  }
  // rxvt marks modifiers by the final byte.
  if (final_byte == '^' || final_byte == '@') held |= KeyPress::kLeftCtrl;
  if (final_byte == '$' || final_byte == '@') held |= KeyPress::kLeftShift;
  CapsFromModifiers(m);
  Function(fn, held, LockBits(m));
}

void KeyMapper::MapKittyCsi(const KeyToken& t, int m) {
  if (t.Param(1, 1, 1) == 3) return;  // A key release.
  std::vector<uint32_t> text;
  if (t.params.size() >= 3) {
    for (long v : t.params[2]) {
      if (v > 0) text.push_back(static_cast<uint32_t>(v));
    }
  }
  CapsFromModifiers(m);
  NoteAltReport(static_cast<uint32_t>(t.Param(0, 0, 0)), m);
  KittyKey(static_cast<uint32_t>(t.Param(0, 0, 0)),
           static_cast<uint32_t>(t.Param(0, 1, 0)), m, text, t.alt);
}

void KeyMapper::MapSs3(const KeyToken& t) {
  const char final_byte = t.final_byte;
  const int m = static_cast<int>(t.params.size() >= 2 ? t.Param(1, 0, 1)
                                                      : t.Param(0, 0, 1));
  if (final_byte >= 'a' && final_byte <= 'd') {
    // rxvt: Ctrl with an arrow key.
    Function(FinalFunction(static_cast<char>(final_byte - 'a' + 'A')),
             HeldOf(5, t.alt), -1);
    return;
  }
  KeyFunction fn =
      linux_console_ ? LinuxConsolePad(final_byte) : KeyFunction::kNone;
  if (fn == KeyFunction::kNone) fn = FinalFunction(final_byte);
  if (fn == KeyFunction::kNone) return;
  CapsFromModifiers(m);
  Function(fn, HeldOf(m, t.alt), LockBits(m));
}

void KeyMapper::NoteAltReport(uint32_t code, int modifier_param) {
  // Only Alt alone (modifier parameter 1 + 2) with a printing character
  // other than Space counts.
  if (modifier_param == 3 && code > 0x20 && code < 0x7F) reports_alt_ = true;
}

void KeyMapper::KittyKey(uint32_t code, uint32_t shifted, int modifier_param,
                         const std::vector<uint32_t>& text, bool alt) {
  const uint8_t held = HeldOf(modifier_param, alt);
  KeyFunction fn = KittyFunction(code);
  if (fn != KeyFunction::kNone) {
    Function(fn, held, LockBits(modifier_param));
    return;
  }
  switch (code) {
    case kEscByte:
      Emit(KeyEvent::Press(key::Press(scan::kEsc, held)));
      return;
    case '\r':
      Emit(KeyEvent::Press(key::Press(scan::kEnter, held)));
      return;
    case '\t':
      Emit(KeyEvent::Press(key::Press(scan::kTab, held)));
      return;
    case 0x08:
    case 0x7F:
      Emit(KeyEvent::Press(key::Press(scan::kBackspace, held)));
      return;
    default:
      break;
  }
  if (code < 0x20) {
    Emit(KeyEvent::Press(
        With(key::PressOfChar(static_cast<uint8_t>(code)), held)));
    return;
  }
  if (code == ' ' && (held & KeyPress::kCtrl) != 0 &&
      (held & KeyPress::kAlt) == 0) {
    // Ctrl-Space is Ctrl-@, as on the terminals that send NUL for it.
    Emit(KeyEvent::Press(With(key::PressOfChar(0), held)));
    return;
  }
  const bool shift = (held & KeyPress::kShift) != 0;
  const bool plain = (held & (KeyPress::kCtrl | KeyPress::kAlt)) == 0;
  if (!text.empty() && plain) {
    // Types the text that the key produced, in the keyboard's layout and
    // with the terminal's Caps Lock applied.
    for (uint32_t cp : text) Typed(cp);
    return;
  }
  if (shift && shifted != 0) code = shifted;
  if (code >= 0x80) {
    // A key of another keyboard layout types its character, without the
    // shift keys.
    Typed(code);
    return;
  }
  Emit(KeyEvent::Press(
      With(key::PressOfChar(static_cast<uint8_t>(code)), held)));
}

void KeyMapper::Function(KeyFunction fn, uint8_t held, int locks) {
  const FunctionKey pc_key = KeyOfFunction(fn);
  held |= pc_key.held;
  switch (pc_key.kind) {
    case FunctionKey::Kind::kNone:
      return;
    case FunctionKey::Kind::kMain:
      return Emit(KeyEvent::Press(key::Press(pc_key.code, held)));
    case FunctionKey::Kind::kGrey:
      return Emit(KeyEvent::Press(key::Grey(pc_key.code, held)));
    case FunctionKey::Kind::kPadCursor:
      return PadKey(pc_key.code, false, held, locks);
    case FunctionKey::Kind::kPadDigit:
      return PadKey(pc_key.code, true, held, locks);
    case FunctionKey::Kind::kChar:
      return Emit(KeyEvent::Press(With(key::PressOfChar(pc_key.code), held)));
    case FunctionKey::Kind::kStandIn:
      return Emit(
          KeyEvent::Press(FunctionKeyStandIn(pc_key.code, held, layout_)));
    case FunctionKey::Kind::kCtrlBreak:
      return Emit(KeyEvent::Press(CtrlBreakPress()));
  }
}

void KeyMapper::PadKey(uint8_t scan_code, bool digit, uint8_t held, int locks) {
  KeyPress p = key::Press(scan_code, held);
  // A terminal that sends the keypad's positions leaves Num Lock to the PC.
  if (locks >= 0 || !digit || !keypad_positions_) {
    const bool shift = (held & KeyPress::kShift) != 0;
    const bool on = locks >= 0 ? (locks & kNumLockBit) != 0 : digit != shift;
    p.num_lock = on ? KeyPress::Lock::kOn : KeyPress::Lock::kOff;
  }
  Emit(KeyEvent::Press(p));
}

}  // namespace pc
