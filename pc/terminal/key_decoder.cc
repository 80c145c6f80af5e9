#include "pc/terminal/key_decoder.h"

#include <cstring>

#include "pc/keys.h"
#include "pc/terminal/cp437.h"

namespace pc {
namespace {

constexpr uint8_t kEscByte = 0x1B;
// Longer escape sequences are garbage and are dropped.
constexpr size_t kMaxSequence = 48;

// First code of the kitty protocol's functional keys (Unicode private use).
constexpr uint32_t kKittyFirst = 57344;
constexpr uint32_t kKittyLast = 63743;

constexpr uint16_t Word(int scan, int ch) {
  return static_cast<uint16_t>((scan << 8) | ch);
}

// The character that Shift gives on a key of the US keyboard.
uint32_t UsShifted(uint32_t c) {
  static constexpr char kPlain[] = "`1234567890-=[]\\;',./";
  static constexpr char kShift[] = "~!@#$%^&*()_+{}|:\"<>?";
  if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
  if (c < 0x80 && c != 0) {
    const char* p = std::strchr(kPlain, static_cast<int>(c));
    if (p != nullptr) return static_cast<uint8_t>(kShift[p - kPlain]);
  }
  return c;
}

// Alt with a character: letters, digits, - and = (with their shifted
// forms _ and +); 0 when the PC has no such key word.
uint16_t AltWord(uint32_t c) {
  if (c == '_') return 0x8200;
  if (c == '+') return 0x8300;
  if (c >= 0x80) return 0;
  return key::Alt(static_cast<char>(c));
}

// Ctrl with a character key; 0 when the PC has no such key word.
uint16_t CtrlWord(uint32_t c) {
  // Ctrl with a letter keeps the letter's scan code: Ctrl-H is 2308h, not
  // Backspace's 0E08h.
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
    return Word(key::ScanCodeOf(static_cast<uint8_t>(c)), c & 0x1F);
  }
  switch (c) {
    case '@':
    case '2':
      return key::kCtrlAt;
    case ' ':
      return key::ForChar(' ');
    case '[':
      return Word(0x1A, 0x1B);
    case '\\':
      return Word(0x2B, 0x1C);
    case ']':
      return Word(0x1B, 0x1D);
    case '6':
    case '^':
      return Word(0x07, 0x1E);
    case '-':
    case '_':
      return Word(0x0C, 0x1F);
    default:
      return 0;
  }
}

// Fields of a CSI parameter string: numbers separated by ';', each with
// sub-numbers separated by ':'. Missing numbers are -1.
std::vector<std::vector<long>> Fields(std::string_view params) {
  std::vector<std::vector<long>> fields(1, std::vector<long>(1, -1));
  for (char c : params) {
    if (c == ';') {
      fields.emplace_back(1, -1);
    } else if (c == ':') {
      fields.back().push_back(-1);
    } else if (c >= '0' && c <= '9') {
      long& v = fields.back().back();
      if (v < 0) v = 0;
      if (v < 100000000) v = v * 10 + (c - '0');
    }
  }
  return fields;
}

long FieldAt(const std::vector<std::vector<long>>& f, size_t i, size_t j,
             long missing) {
  if (i >= f.size() || j >= f[i].size() || f[i][j] < 0) return missing;
  return f[i][j];
}

}  // namespace

void KeyDecoder::AddSequence(std::string bytes, KeyEvent event) {
  if (bytes.empty()) return;
  table_.emplace_back(std::move(bytes), event);
}

void KeyDecoder::Feed(std::string_view bytes) {
  for (char c : bytes) Feed(static_cast<uint8_t>(c));
}

void KeyDecoder::Feed(uint8_t byte) {
  if (!utf8_.empty()) {
    Utf8Byte(byte);
  } else if (!seq_.empty()) {
    SequenceByte(byte);
  } else {
    Ground(byte);
  }
}

bool KeyDecoder::Next(KeyEvent* event) {
  if (out_.empty()) return false;
  *event = out_.front();
  out_.pop_front();
  return true;
}

std::vector<KeyEvent> KeyDecoder::DecodeAll(std::string_view bytes) {
  Feed(bytes);
  Timeout();
  std::vector<KeyEvent> events;
  KeyEvent e;
  while (Next(&e)) events.push_back(e);
  return events;
}

void KeyDecoder::Ground(uint8_t byte) {
  bool was_cr = after_cr_;
  after_cr_ = false;
  if (byte == kEscByte) {
    seq_.assign(1, static_cast<char>(byte));
    return;
  }
  if (byte >= 0x80) {
    // A UTF-8 lead byte starts a character; any other high byte is taken
    // as the PC character with that code.
    if (byte >= 0xC2 && byte <= 0xF4) {
      utf8_.push_back(static_cast<char>(byte));
    } else {
      EmitKey(byte);
    }
    return;
  }
  switch (byte) {
    case '\r':
      EmitKey(key::kEnter);
      after_cr_ = input_ == Input::kScript;
      return;
    case '\n':
      if (input_ == Input::kScript) {
        if (!was_cr) EmitKey(key::kEnter);
      } else {
        EmitKey(key::kCtrlEnter);
      }
      return;
    case 0x7F:
      EmitKey(key::kBackspace);
      return;
    case 0x08:
      // Where Backspace sends DEL, terminals send BS for Ctrl-Backspace
      // (and for Ctrl-H, which the PC gives the same character as
      // Backspace).
      EmitKey(input_ == Input::kTerminal && backspace_byte_ == 0x7F
                  ? key::kCtrlBackspace
                  : key::kBackspace);
      return;
    default:
      EmitKey(key::ForChar(byte));
      return;
  }
}

void KeyDecoder::Utf8Byte(uint8_t byte) {
  if ((byte & 0xC0) != 0x80) {
    std::string bad;
    bad.swap(utf8_);
    for (char c : bad) EmitKey(static_cast<uint8_t>(c));
    Feed(byte);
    return;
  }
  utf8_.push_back(static_cast<char>(byte));
  uint8_t lead = static_cast<uint8_t>(utf8_[0]);
  size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  if (utf8_.size() < need) return;
  uint32_t cp = lead & (need == 2 ? 0x1F : need == 3 ? 0x0F : 0x07);
  for (size_t i = 1; i < need; ++i) {
    cp = (cp << 6) | (static_cast<uint8_t>(utf8_[i]) & 0x3F);
  }
  utf8_.clear();
  Character(cp);
}

bool KeyDecoder::PrefixOfTable() const {
  for (const auto& entry : table_) {
    if (entry.first.size() > seq_.size() &&
        entry.first.compare(0, seq_.size(), seq_) == 0) {
      return true;
    }
  }
  return false;
}

void KeyDecoder::SequenceByte(uint8_t byte) {
  if (seq_.size() >= kMaxSequence) {
    seq_.clear();
    Ground(byte);
    return;
  }
  seq_.push_back(static_cast<char>(byte));
  for (const auto& entry : table_) {
    if (entry.first == seq_) {
      seq_.clear();
      Emit(entry.second);
      return;
    }
  }
  if (PrefixOfTable()) return;
  if (seq_.size() == 2) {
    // ESC ESC waits too: it is two Esc keys, or Alt with a sequence.
    if (byte == '[' || byte == 'O' || byte == kEscByte) return;
    seq_.clear();
    DispatchAlt(byte);
    return;
  }
  if (seq_[1] == kEscByte) {
    seq_.assign(1, static_cast<char>(kEscByte));
    if (byte == '[' || byte == 'O') {
      // Alt with a key that has a sequence of its own (tmux sends Alt with
      // the keypad so): the PC has no such key words, Alt is dropped.
      seq_.push_back(static_cast<char>(byte));
      return;
    }
    EmitKey(key::kEsc);
    SequenceByte(byte);
    return;
  }
  bool csi = seq_[1] == '[';
  // rxvt ends its Shift forms with '$' (CSI 2 $), elsewhere an
  // intermediate byte.
  bool rxvt_shift = csi && byte == '$' && seq_[2] >= '0' && seq_[2] <= '9';
  if ((byte >= 0x40 && byte <= 0x7E) || rxvt_shift) {
    Dispatch();
    return;
  }
  if (csi ? (byte >= 0x20 && byte <= 0x3F)
          : ((byte >= '0' && byte <= '9') || byte == ';')) {
    return;
  }
  // Not part of a sequence: drop what came so far and read the byte anew.
  seq_.clear();
  Ground(byte);
}

void KeyDecoder::Timeout() {
  if (!utf8_.empty()) {
    std::string bad;
    bad.swap(utf8_);
    for (char c : bad) EmitKey(static_cast<uint8_t>(c));
  }
  if (seq_.empty()) return;
  std::string s;
  s.swap(seq_);
  if (s.size() == 1) {
    EmitKey(key::kEsc);
  } else if (s == "\x1b\x1b") {
    EmitKey(key::kEsc);
    EmitKey(key::kEsc);
  } else if (s.size() == 2) {
    // ESC [ and ESC O alone are Alt with that character.
    DispatchAlt(static_cast<uint8_t>(s[1]));
  } else {
    // A cut-off sequence: Esc, then the rest as typed.
    EmitKey(key::kEsc);
    for (size_t i = 1; i < s.size(); ++i) Feed(static_cast<uint8_t>(s[i]));
  }
}

void KeyDecoder::Dispatch() {
  std::string s;
  s.swap(seq_);
  std::string_view body(s);
  body.remove_prefix(2);
  if (s[1] == '[') {
    DispatchCsi(body);
  } else {
    DispatchSs3(body);
  }
}

void KeyDecoder::DispatchAlt(uint8_t byte) {
  if (byte >= 0x80) {
    EmitKey(key::kEsc);
    Ground(byte);
    return;
  }
  if (byte < 0x20 || byte == 0x7F) {
    // Alt with Enter, Tab, Backspace or a control character: the PC has no
    // key word for these, so the key comes without Alt.
    Ground(byte);
    return;
  }
  uint16_t w = AltWord(byte);
  EmitKey(w != 0 ? w : key::ForChar(byte));
}

void KeyDecoder::DispatchCsi(std::string_view body) {
  char final_byte = body.back();
  std::string_view params = body.substr(0, body.size() - 1);
  if (!params.empty() && params[0] >= 0x3C && params[0] <= 0x3F) {
    // A report from the terminal (private parameters), not a key.
    if (params[0] == '?' && final_byte == 'u')
      Emit(KeyEvent::Of(KeyEvent::Kind::kKittyReply));
    return;
  }
  for (char c : params) {
    if (c >= 0x20 && c <= 0x2F) return;  // intermediates: not a key
  }
  auto f = Fields(params);
  int m = static_cast<int>(FieldAt(f, 1, 0, 1));
  switch (final_byte) {
    case '~':
    case '^':
    case '$':
    case '@': {
      long n = FieldAt(f, 0, 0, 0);
      if (final_byte == '~' && n == 27 && f.size() >= 3) {
        // modifyOtherKeys: CSI 27 ; modifiers ; key ~
        CapsFromModifiers(m);
        KittyKey(static_cast<uint32_t>(FieldAt(f, 2, 0, 0)), 0, m, {});
        return;
      }
      Fn fn = TildeFunction(static_cast<int>(n));
      if (fn == Fn::kNone) return;
      Mods mods = ModsOf(m);
      // rxvt marks modifiers by the final byte.
      if (final_byte == '^' || final_byte == '@') mods.ctrl = true;
      if (final_byte == '$' || final_byte == '@') mods.shift = true;
      CapsFromModifiers(m);
      Function(fn, mods);
      return;
    }
    case 'u': {
      long event = FieldAt(f, 1, 1, 1);
      if (event == 3) return;  // a key release
      std::vector<uint32_t> text;
      if (f.size() >= 3) {
        for (long v : f[2]) {
          if (v > 0) text.push_back(static_cast<uint32_t>(v));
        }
      }
      CapsFromModifiers(m);
      KittyKey(static_cast<uint32_t>(FieldAt(f, 0, 0, 0)),
               static_cast<uint32_t>(FieldAt(f, 0, 1, 0)), m, text);
      return;
    }
    case 'a':
    case 'b':
    case 'c':
    case 'd':
      // rxvt: Shift with an arrow key.
      if (!params.empty()) return;
      Function(FinalFunction(static_cast<char>(final_byte - 'a' + 'A')),
               Mods{true, false, false});
      return;
    default:
      break;
  }
  Fn fn = FinalFunction(final_byte);
  if (fn == Fn::kNone) return;
  bool letter_key = std::strchr("ABCDEFHPQRSZ", final_byte) != nullptr;
  // Keypad finals in CSI form come only with a modifier parameter; without
  // one they are reports (CSI M is a mouse report).
  if (!letter_key && f.size() < 2) return;
  CapsFromModifiers(m);
  Function(fn, ModsOf(m));
}

void KeyDecoder::DispatchSs3(std::string_view body) {
  char final_byte = body.back();
  std::string_view params = body.substr(0, body.size() - 1);
  int m = 1;
  if (!params.empty()) {
    auto f = Fields(params);
    m = static_cast<int>(f.size() >= 2 ? FieldAt(f, 1, 0, 1)
                                       : FieldAt(f, 0, 0, 1));
  }
  if (final_byte >= 'a' && final_byte <= 'd') {
    // rxvt: Ctrl with an arrow key.
    Function(FinalFunction(static_cast<char>(final_byte - 'a' + 'A')),
             Mods{false, false, true});
    return;
  }
  Fn fn = linux_console_ ? LinuxConsolePad(final_byte) : Fn::kNone;
  if (fn == Fn::kNone) fn = FinalFunction(final_byte);
  if (fn == Fn::kNone) return;
  CapsFromModifiers(m);
  Function(fn, ModsOf(m));
}

KeyDecoder::Mods KeyDecoder::ModsOf(int modifier_param) {
  int bits = modifier_param >= 1 ? modifier_param - 1 : 0;
  return Mods{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
}

void KeyDecoder::CapsFromModifiers(int modifier_param) {
  if (!kitty_mode_) return;
  int bits = modifier_param >= 1 ? modifier_param - 1 : 0;
  int on = (bits & 64) != 0 ? 1 : 0;
  if (on == caps_reported_) return;
  caps_reported_ = on;
  Emit(KeyEvent::Of(KeyEvent::Kind::kCapsState, static_cast<uint16_t>(on)));
}

KeyDecoder::Fn KeyDecoder::TildeFunction(int n) {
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
      return Fn::kF1;
    case 12:
      return Fn::kF2;
    case 13:
      return Fn::kF3;
    case 14:
      return Fn::kF4;
    case 15:
      return Fn::kF5;
    case 17:
      return Fn::kF6;
    case 18:
      return Fn::kF7;
    case 19:
      return Fn::kF8;
    case 20:
      return Fn::kF9;
    case 21:
      return Fn::kF10;
    case 23:
      return Fn::kF11;
    case 24:
      return Fn::kF12;
    default:
      return Fn::kNone;
  }
}

KeyDecoder::Fn KeyDecoder::FinalFunction(char final_byte) {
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

KeyDecoder::Fn KeyDecoder::LinuxConsolePad(char final_byte) {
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

void KeyDecoder::Function(Fn fn, Mods mods) {
  // Scan codes of the keypad's digit keys 0..9.
  static constexpr uint8_t kPadScan[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B,
                                           0x4C, 0x4D, 0x47, 0x48, 0x49};
  int fn_index = static_cast<int>(fn);
  if (fn >= Fn::kF1 && fn <= Fn::kF10) {
    int n = fn_index - static_cast<int>(Fn::kF1) + 1;
    EmitKey(mods.alt     ? key::AltF(n)
            : mods.ctrl  ? key::CtrlF(n)
            : mods.shift ? key::ShiftF(n)
                         : key::F(n));
    return;
  }
  if (fn >= Fn::kPad0 && fn <= Fn::kPad9) {
    int d = fn_index - static_cast<int>(Fn::kPad0);
    EmitKey(Word(kPadScan[d], '0' + d));
    return;
  }
  switch (fn) {
    case Fn::kUp:
      EmitKey(key::kUp);
      return;
    case Fn::kDown:
      EmitKey(key::kDown);
      return;
    case Fn::kLeft:
      EmitKey(mods.ctrl ? key::kCtrlLeft : key::kLeft);
      return;
    case Fn::kRight:
      EmitKey(mods.ctrl ? key::kCtrlRight : key::kRight);
      return;
    case Fn::kBegin:
      EmitKey(0x4C00);
      return;
    case Fn::kHome:
      EmitKey(mods.ctrl ? key::kCtrlHome : key::kHome);
      return;
    case Fn::kEnd:
      EmitKey(mods.ctrl ? key::kCtrlEnd : key::kEnd);
      return;
    case Fn::kPgUp:
      EmitKey(mods.ctrl ? key::kCtrlPgUp : key::kPgUp);
      return;
    case Fn::kPgDn:
      EmitKey(mods.ctrl ? key::kCtrlPgDn : key::kPgDn);
      return;
    case Fn::kIns:
      Emit(KeyEvent::Of(KeyEvent::Kind::kIns));
      return;
    case Fn::kDel:
      EmitKey(key::kDel);
      return;
    case Fn::kBackTab:
      EmitKey(key::kBackTab);
      return;
    case Fn::kF11:
      // F11 and F12 have no key words on this keyboard, so they stand in
      // for keys that a terminal or keyboard may lack: Ctrl-F11 for
      // Ctrl-PrtSc, and Shift-F11, Shift-F12 and Ctrl-Shift-F11 for the
      // keypad's -, + and *, which setup's sequence entry cannot do
      // without.
      if (mods.ctrl) {
        EmitKey(mods.shift ? key::kPadStar : key::kCtrlPrtSc);
      } else if (mods.shift) {
        EmitKey(key::kPadMinus);
      } else {
        Emit(KeyEvent::Of(KeyEvent::Kind::kCapsToggle));
      }
      return;
    case Fn::kF12:
      if (mods.shift) {
        EmitKey(key::kPadPlus);
        return;
      }
      [[fallthrough]];
    case Fn::kPause:
      Emit(KeyEvent::Of(KeyEvent::Kind::kCtrlBreak));
      return;
    case Fn::kPrint:
      // Ctrl-PrtSc; PrtSc alone prints the screen and gives no key word.
      if (mods.ctrl) EmitKey(key::kCtrlPrtSc);
      return;
    case Fn::kPadStar:
      EmitKey(mods.ctrl ? key::kCtrlPrtSc : key::kPadStar);
      return;
    case Fn::kPadPlus:
      EmitKey(key::kPadPlus);
      return;
    case Fn::kPadMinus:
      EmitKey(key::kPadMinus);
      return;
    case Fn::kPadSlash:
      EmitKey(key::ForChar('/'));
      return;
    case Fn::kPadDot:
      EmitKey(Word(0x53, '.'));
      return;
    case Fn::kPadComma:
      EmitKey(key::ForChar(','));
      return;
    case Fn::kPadEqual:
      EmitKey(key::ForChar('='));
      return;
    case Fn::kPadEnter:
      EmitKey(mods.ctrl ? key::kCtrlEnter : key::kEnter);
      return;
    default:
      return;
  }
}

void KeyDecoder::KittyKey(uint32_t code, uint32_t shifted, int modifier_param,
                          const std::vector<uint32_t>& text) {
  Mods mods = ModsOf(modifier_param);
  if (code >= kKittyFirst && code <= kKittyLast) {
    // The kitty protocol's numbers for keys without a character.
    static constexpr Fn kPad[] = {
        Fn::kPad0,     Fn::kPad1,     Fn::kPad2,    Fn::kPad3,
        Fn::kPad4,     Fn::kPad5,     Fn::kPad6,    Fn::kPad7,
        Fn::kPad8,     Fn::kPad9,     Fn::kPadDot,  Fn::kPadSlash,
        Fn::kPadStar,  Fn::kPadMinus, Fn::kPadPlus, Fn::kPadEnter,
        Fn::kPadEqual, Fn::kPadComma, Fn::kLeft,    Fn::kRight,
        Fn::kUp,       Fn::kDown,     Fn::kPgUp,    Fn::kPgDn,
        Fn::kHome,     Fn::kEnd,      Fn::kIns,     Fn::kDel,
        Fn::kBegin};
    constexpr uint32_t kPadFirst = 57399;
    if (code >= kPadFirst && code < kPadFirst + std::size(kPad)) {
      Function(kPad[code - kPadFirst], mods);
    } else if (code == 57361) {
      Function(Fn::kPrint, mods);
    } else if (code == 57362) {
      Function(Fn::kPause, mods);
    }
    // Lock and modifier keys, media keys and F13 on: nothing.
    return;
  }
  switch (code) {
    case 27:
      EmitKey(key::kEsc);
      return;
    case 13:
      EmitKey(mods.ctrl ? key::kCtrlEnter : key::kEnter);
      return;
    case 9:
      EmitKey(mods.shift ? key::kBackTab : key::kTab);
      return;
    case 8:
    case 127:
      EmitKey(mods.ctrl ? key::kCtrlBackspace : key::kBackspace);
      return;
    default:
      break;
  }
  if (code < 0x20) {
    Ground(static_cast<uint8_t>(code));
    return;
  }
  uint32_t with_shift = shifted != 0 ? shifted : UsShifted(code);
  if (mods.alt) {
    // Alt ignores Shift on the PC (Alt-Shift-1 is Alt-1), except that the
    // shifted characters _ and + also have Alt key words.
    uint16_t w = AltWord(code);
    if (w == 0) w = AltWord(with_shift);
    if (w != 0) {
      EmitKey(w);
      return;
    }
  }
  if (mods.ctrl) {
    uint16_t w = CtrlWord(code);
    if (w != 0) {
      EmitKey(w);
      return;
    }
  }
  if (!text.empty() && !mods.ctrl && !mods.alt) {
    for (uint32_t cp : text) Character(cp);
    return;
  }
  Character(mods.shift ? with_shift : code);
}

void KeyDecoder::Character(uint32_t codepoint) {
  after_cr_ = false;
  if (codepoint < 0x80) {
    EmitKey(key::ForChar(static_cast<uint8_t>(codepoint)));
    return;
  }
  // Characters beyond ASCII are typed on the PC with Alt and the keypad:
  // their key words have scan code 0.
  int code = UnicodeToCp437(codepoint);
  if (code >= 0) EmitKey(static_cast<uint16_t>(code));
}

}  // namespace pc
