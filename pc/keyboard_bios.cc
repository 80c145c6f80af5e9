#include "pc/keyboard_bios.h"

#include <iterator>

#include "pc/front_end.h"
#include "pc/memory.h"

namespace pc::keyboard {
namespace {

// No word: the PC ignores the combination.
constexpr uint16_t kNo = 0xFFFF;

// The words of a key with nothing held, with Shift, with Ctrl and with Alt.
struct Row {
  uint16_t normal, shift, ctrl, alt;
};

// The words of the keys without the E0h prefix, indexed by make code
// 00h..58h. For the keypad's 7..9, 4..6, 1..3, 0 and ., the "shift" word is
// the digit that Num Lock gives. Alt with these keys types a character code,
// which this table does not handle. The rows of the shift and lock keys are
// all kNo.
constexpr Row kKeys[] = {
    {kNo, kNo, kNo, kNo},              // 00h
    {0x011B, 0x011B, 0x011B, 0x01F0},  // Esc
    {0x0231, 0x0221, kNo, 0x7800},     // 1 !
    {0x0332, 0x0340, 0x0300, 0x7900},  // 2 @
    {0x0433, 0x0423, kNo, 0x7A00},     // 3 #
    {0x0534, 0x0524, kNo, 0x7B00},     // 4 $
    {0x0635, 0x0625, kNo, 0x7C00},     // 5 %
    {0x0736, 0x075E, 0x071E, 0x7D00},  // 6 ^
    {0x0837, 0x0826, kNo, 0x7E00},     // 7 &
    {0x0938, 0x092A, kNo, 0x7F00},     // 8 *
    {0x0A39, 0x0A28, kNo, 0x8000},     // 9 (
    {0x0B30, 0x0B29, kNo, 0x8100},     // 0 )
    {0x0C2D, 0x0C5F, 0x0C1F, 0x8200},  // - _
    {0x0D3D, 0x0D2B, kNo, 0x8300},     // = +
    {0x0E08, 0x0E08, 0x0E7F, 0x0EF0},  // Backspace
    {0x0F09, 0x0F00, 0x9400, 0xA500},  // Tab
    {0x1071, 0x1051, 0x1011, 0x1000},  // Q
    {0x1177, 0x1157, 0x1117, 0x1100},  // W
    {0x1265, 0x1245, 0x1205, 0x1200},  // E
    {0x1372, 0x1352, 0x1312, 0x1300},  // R
    {0x1474, 0x1454, 0x1414, 0x1400},  // T
    {0x1579, 0x1559, 0x1519, 0x1500},  // Y
    {0x1675, 0x1655, 0x1615, 0x1600},  // U
    {0x1769, 0x1749, 0x1709, 0x1700},  // I
    {0x186F, 0x184F, 0x180F, 0x1800},  // O
    {0x1970, 0x1950, 0x1910, 0x1900},  // P
    {0x1A5B, 0x1A7B, 0x1A1B, 0x1AF0},  // [ {
    {0x1B5D, 0x1B7D, 0x1B1D, 0x1BF0},  // ] }
    {0x1C0D, 0x1C0D, 0x1C0A, 0x1CF0},  // Enter
    {kNo, kNo, kNo, kNo},              // Ctrl
    {0x1E61, 0x1E41, 0x1E01, 0x1E00},  // A
    {0x1F73, 0x1F53, 0x1F13, 0x1F00},  // S
    {0x2064, 0x2044, 0x2004, 0x2000},  // D
    {0x2166, 0x2146, 0x2106, 0x2100},  // F
    {0x2267, 0x2247, 0x2207, 0x2200},  // G
    {0x2368, 0x2348, 0x2308, 0x2300},  // H
    {0x246A, 0x244A, 0x240A, 0x2400},  // J
    {0x256B, 0x254B, 0x250B, 0x2500},  // K
    {0x266C, 0x264C, 0x260C, 0x2600},  // L
    {0x273B, 0x273A, kNo, 0x27F0},     // ; :
    {0x2827, 0x2822, kNo, 0x28F0},     // ' "
    {0x2960, 0x297E, kNo, 0x29F0},     // ` ~
    {kNo, kNo, kNo, kNo},              // left Shift
    {0x2B5C, 0x2B7C, 0x2B1C, 0x2BF0},  // \ |
    {0x2C7A, 0x2C5A, 0x2C1A, 0x2C00},  // Z
    {0x2D78, 0x2D58, 0x2D18, 0x2D00},  // X
    {0x2E63, 0x2E43, 0x2E03, 0x2E00},  // C
    {0x2F76, 0x2F56, 0x2F16, 0x2F00},  // V
    {0x3062, 0x3042, 0x3002, 0x3000},  // B
    {0x316E, 0x314E, 0x310E, 0x3100},  // N
    {0x326D, 0x324D, 0x320D, 0x3200},  // M
    {0x332C, 0x333C, kNo, 0x33F0},     // , <
    {0x342E, 0x343E, kNo, 0x34F0},     // . >
    {0x352F, 0x353F, kNo, 0x35F0},     // / ?
    {kNo, kNo, kNo, kNo},              // right Shift
    {0x372A, 0x372A, 0x9600, 0x37F0},  // keypad *
    {kNo, kNo, kNo, kNo},              // Alt
    {0x3920, 0x3920, 0x3920, 0x3920},  // Space
    {kNo, kNo, kNo, kNo},              // Caps Lock
    {0x3B00, 0x5400, 0x5E00, 0x6800},  // F1
    {0x3C00, 0x5500, 0x5F00, 0x6900},  // F2
    {0x3D00, 0x5600, 0x6000, 0x6A00},  // F3
    {0x3E00, 0x5700, 0x6100, 0x6B00},  // F4
    {0x3F00, 0x5800, 0x6200, 0x6C00},  // F5
    {0x4000, 0x5900, 0x6300, 0x6D00},  // F6
    {0x4100, 0x5A00, 0x6400, 0x6E00},  // F7
    {0x4200, 0x5B00, 0x6500, 0x6F00},  // F8
    {0x4300, 0x5C00, 0x6600, 0x7000},  // F9
    {0x4400, 0x5D00, 0x6700, 0x7100},  // F10
    {kNo, kNo, kNo, kNo},              // Num Lock
    {kNo, kNo, kNo, kNo},              // Scroll Lock
    {0x4700, 0x4737, 0x7700, kNo},     // keypad 7 Home
    {0x4800, 0x4838, 0x8D00, kNo},     // keypad 8 Up
    {0x4900, 0x4939, 0x8400, kNo},     // keypad 9 PgUp
    {0x4A2D, 0x4A2D, 0x8E00, 0x4AF0},  // keypad -
    {0x4B00, 0x4B34, 0x7300, kNo},     // keypad 4 Left
    {0x4CF0, 0x4C35, 0x8F00, kNo},     // keypad 5
    {0x4D00, 0x4D36, 0x7400, kNo},     // keypad 6 Right
    {0x4E2B, 0x4E2B, 0x9000, 0x4EF0},  // keypad +
    {0x4F00, 0x4F31, 0x7500, kNo},     // keypad 1 End
    {0x5000, 0x5032, 0x9100, kNo},     // keypad 2 Down
    {0x5100, 0x5133, 0x7600, kNo},     // keypad 3 PgDn
    {0x5200, 0x5230, 0x9200, kNo},     // keypad 0 Ins
    {0x5300, 0x532E, 0x9300, kNo},     // keypad . Del
    {kNo, kNo, kNo, kNo},              // SysRq (Alt with PrtSc)
    {kNo, kNo, kNo, kNo},              // 55h
    {kNo, kNo, kNo, kNo},              // the 102-key keyboard's extra key
    {0x8500, 0x8700, 0x8900, 0x8B00},  // F11
    {0x8600, 0x8800, 0x8A00, 0x8C00},  // F12
};

// The grey keys that give words, by their code after E0h.
struct GreyRow {
  uint8_t scan;
  Row words;
};
constexpr GreyRow kGreyKeys[] = {
    {scan::kEnter, {0xE00D, 0xE00D, 0xE00A, 0xA600}},
    {scan::kSlash, {0xE02F, 0xE02F, 0x9500, 0xA400}},
    {scan::kPadStar, {kNo, kNo, 0x7200, kNo}},  // PrtSc
    {scan::kHome, {0x47E0, 0x47E0, 0x77E0, 0x9700}},
    {scan::kUp, {0x48E0, 0x48E0, 0x8DE0, 0x9800}},
    {scan::kPgUp, {0x49E0, 0x49E0, 0x84E0, 0x9900}},
    {scan::kLeft, {0x4BE0, 0x4BE0, 0x73E0, 0x9B00}},
    {scan::kRight, {0x4DE0, 0x4DE0, 0x74E0, 0x9D00}},
    {scan::kEnd, {0x4FE0, 0x4FE0, 0x75E0, 0x9F00}},
    {scan::kDown, {0x50E0, 0x50E0, 0x91E0, 0xA000}},
    {scan::kPgDn, {0x51E0, 0x51E0, 0x76E0, 0xA100}},
    {scan::kIns, {0x52E0, 0x52E0, 0x92E0, 0xA200}},
    {scan::kDel, {0x53E0, 0x53E0, 0x93E0, 0xA300}},
};

const Row* RowOf(const KeyPress& press) {
  if (press.grey) {
    for (const GreyRow& g : kGreyKeys) {
      if (g.scan == press.scan) return &g.words;
    }
    return nullptr;
  }
  if (press.scan >= std::size(kKeys)) return nullptr;
  return &kKeys[press.scan];
}

bool IsLetter(uint8_t code) {
  return (code >= 0x10 && code <= 0x19) || (code >= 0x1E && code <= 0x26) ||
         (code >= 0x2C && code <= 0x32);
}

// The keypad's keys that Num Lock makes digits.
bool IsPadDigit(const KeyPress& press) {
  return !press.grey && press.scan >= scan::kHome && press.scan <= scan::kDel &&
         press.scan != scan::kPadMinus && press.scan != scan::kPadPlus;
}

Action WordOrNone(uint16_t word) {
  Action a;
  if (word != kNo) a.word = word;
  return a;
}

}  // namespace

Action Interpret(const KeyPress& press, uint8_t shift_flags) {
  // Alt released after digits typed on the keypad gives the number that
  // they make, if it is not 0.
  if (press.scan == 0) {
    return press.character == 0 ? Action{} : WordOrNone(press.character);
  }
  const bool alt = (shift_flags & kAltDown) != 0;
  const bool ctrl = (shift_flags & kCtrlDown) != 0;
  const bool shift = (shift_flags & (kLeftShiftDown | kRightShiftDown)) != 0;
  const bool digits =
      ((shift_flags & kNumLockOn) != 0) != shift;  // the keypad's state
  // Ctrl with Scroll Lock (or Break, its grey form) is Ctrl-Break.
  if (press.scan == scan::kScrollLock && ctrl) return Action{{}, 0, true};
  if (!press.grey) {
    uint8_t lock = press.scan == scan::kCapsLock     ? kCapsLockBit
                   : press.scan == scan::kNumLock    ? kNumLockOn
                   : press.scan == scan::kScrollLock ? kScrollLockOn
                                                     : 0;
    // Ctrl with a lock key switches nothing (Ctrl with Num Lock pauses).
    if (lock != 0) return Action{{}, ctrl ? uint8_t{0} : lock, false};
  }
  if (press.grey && press.scan == scan::kPadStar && !alt && !ctrl) {
    Action a;
    a.print_screen = true;
    return a;
  }
  const Row* row = RowOf(press);
  if (row == nullptr) return Action{};
  if (alt) {
    // Ctrl-Alt-Del restarts the PC; there is no word.
    if (ctrl && press.scan == scan::kDel) return Action{};
    return WordOrNone(row->alt);
  }
  if (ctrl) return WordOrNone(row->ctrl);
  if (press.scan == scan::kIns && (press.grey || !digits)) {
    // Ins toggles the insert state and then gives its word.
    Action a = WordOrNone(row->normal);
    a.toggles = kInsertBit;
    return a;
  }
  bool shifted = IsPadDigit(press) ? digits : shift;
  if (IsLetter(press.scan) && (shift_flags & kCapsLockBit) != 0) {
    shifted = !shifted;
  }
  return WordOrNone(shifted ? row->shift : row->normal);
}

uint16_t ExtendedWord(uint16_t stored) {
  uint8_t high = static_cast<uint8_t>(stored >> 8);
  uint8_t low = static_cast<uint8_t>(stored & 0xFF);
  if (low == 0xF0 && high != 0) return static_cast<uint16_t>(high << 8);
  return stored;
}

std::optional<uint16_t> StandardWord(uint16_t stored) {
  uint8_t high = static_cast<uint8_t>(stored >> 8);
  uint8_t low = static_cast<uint8_t>(stored & 0xFF);
  if (high == 0xE0) {
    // The keypad's Enter (Ctrl-Enter too) and /.
    uint8_t main = low == 0x0D || low == 0x0A ? scan::kEnter : scan::kSlash;
    return static_cast<uint16_t>((main << 8) | low);
  }
  if (high > 0x84) return std::nullopt;
  // Characters F0h and E0h typed on the keypad have scan code 0.
  if (high == 0) return stored;
  if (low == 0xF0) return std::nullopt;
  if (low == 0xE0) return static_cast<uint16_t>(high << 8);
  return stored;
}

}  // namespace pc::keyboard

namespace pc {

KeyboardBios::KeyboardBios(Memory& memory, FrontEnd& front_end,
                           Machine& machine)
    : memory_(memory), front_end_(front_end), machine_(machine) {}

void KeyboardBios::Start(const MachineConfig& config) {
  buzzer_ = config.is_class3();
  empty_polls_ = 0;
  memory_.Write(kKeyboardFlags, 0x00);
  memory_.Write(kKeyboardFlags2, 0x00);
  memory_.Write(kKeyboardFlags3, keyboard::kEnhancedKeyboard);
  memory_.WriteWord(kBufferStartPointer, kBufferStart);
  memory_.WriteWord(kBufferEndPointer, kBufferEnd);
  buffer_.Clear();
}

BiosCall KeyboardBios::Int16(Regs& r) {
  const bool look = r.ah() == 0x01 || r.ah() == 0x11;
  if (!look) empty_polls_ = 0;
  if (buzzer_ && (r.ax == 0x0300 || r.ax == 0x0400)) {
    return r.ax == 0x0300 ? BiosCall::kTone : BiosCall::kServed;
  }
  const bool extended = (r.ah() & 0x10) != 0;
  switch (r.ah()) {
    case 0x00:
    case 0x10:
      r.ax = ReadKey(extended);
      return BiosCall::kServed;
    case 0x01:
    case 0x11:
      LookForKey(extended, r);
      return BiosCall::kServed;
    case 0x02:
      r.set_al(memory_.Read(kKeyboardFlags));
      return BiosCall::kServed;
    case 0x12: {
      uint8_t held = memory_.Read(kKeyboardFlags2);
      uint8_t right = memory_.Read(kKeyboardFlags3);
      // Bits 0, 1 and 4..6 come from 0040:0018, bits 2 and 3 are the right
      // Ctrl and Alt from 0040:0096, and bit 7 is SysRq.
      uint8_t ah = static_cast<uint8_t>(
          (held & 0x73) |
          (right & (keyboard::kRightCtrlDown | keyboard::kRightAltDown)) |
          ((held & keyboard::kSysRqDown) != 0 ? 0x80 : 0x00));
      r.set_ah(ah);
      r.set_al(memory_.Read(kKeyboardFlags));
      return BiosCall::kServed;
    }
    default:
      return BiosCall::kUnhandled;
  }
}

void KeyboardBios::LookForKey(bool extended, Regs& r) {
  DropLacking(extended);
  if (buffer_.empty()) {
    LetKeysGo();
    front_end_.PollKeys(machine_, ++empty_polls_);
    DropLacking(extended);
  }
  if (buffer_.empty()) {
    r.zf = true;
  } else {
    empty_polls_ = 0;
    r.zf = false;
    r.ax = *FrontWord(extended);
  }
}

std::optional<uint16_t> KeyboardBios::FrontWord(bool extended) const {
  uint16_t stored = buffer_.front();
  if (buffer_.front_verbatim()) return stored;
  if (extended) return keyboard::ExtendedWord(stored);
  return keyboard::StandardWord(stored);
}

uint16_t KeyboardBios::ReadKey(bool extended) {
  for (;;) {
    while (buffer_.empty()) {
      LetKeysGo();
      front_end_.WaitForKey(machine_);
    }
    std::optional<uint16_t> word = FrontWord(extended);
    buffer_.Pop();
    if (word) return *word;
  }
}

void KeyboardBios::DropLacking(bool extended) {
  while (!buffer_.empty() && !FrontWord(extended)) buffer_.Pop();
}

keyboard::Action KeyboardBios::Press(const KeyPress& press) {
  HoldKeys(press);
  auto set = [this](uint8_t bit, KeyPress::Lock lock) {
    if (lock == KeyPress::Lock::kAsItIs) return;
    uint8_t flags = memory_.Read(kKeyboardFlags);
    memory_.Write(kKeyboardFlags,
                  lock == KeyPress::Lock::kOn ? (flags | bit) : (flags & ~bit));
  };
  set(kCapsLockBit, press.caps_lock);
  set(keyboard::kNumLockOn, press.num_lock);
  keyboard::Action action =
      keyboard::Interpret(press, memory_.Read(kKeyboardFlags));
  if (action.ctrl_break || action.print_screen) return action;
  memory_.Write(kKeyboardFlags, memory_.Read(kKeyboardFlags) ^ action.toggles);
  // A full buffer loses the word, as the PC's does.
  if (action.word) buffer_.Push(*action.word);
  return action;
}

void KeyboardBios::HoldKeys(const KeyPress& press) {
  namespace k = keyboard;
  const uint8_t held = press.held;
  uint8_t flags = memory_.Read(kKeyboardFlags) & 0xF0;
  if (held & KeyPress::kLeftShift) flags |= k::kLeftShiftDown;
  if (held & KeyPress::kRightShift) flags |= k::kRightShiftDown;
  if (held & KeyPress::kCtrl) flags |= k::kCtrlDown;
  if (held & KeyPress::kAlt) flags |= k::kAltDown;
  memory_.Write(kKeyboardFlags, flags);
  // The Pause bit is kept.
  uint8_t down = memory_.Read(kKeyboardFlags2) & 0x08;
  if (held & KeyPress::kLeftCtrl) down |= k::kLeftCtrlDown;
  if (held & KeyPress::kLeftAlt) down |= k::kLeftAltDown;
  if (!press.grey) {
    if (press.scan == scan::kCapsLock) down |= k::kCapsLockDown;
    if (press.scan == scan::kNumLock) down |= k::kNumLockDown;
    if (press.scan == scan::kScrollLock) down |= k::kScrollLockDown;
  }
  // Alt with PrtSc is the SysRq key.
  if (press.scan == scan::kSysRq ||
      (press.grey && press.scan == scan::kPadStar &&
       (held & KeyPress::kAlt) != 0)) {
    down |= k::kSysRqDown;
  }
  memory_.Write(kKeyboardFlags2, down);
  uint8_t right =
      memory_.Read(kKeyboardFlags3) & ~(k::kRightCtrlDown | k::kRightAltDown);
  if (held & KeyPress::kRightCtrl) right |= k::kRightCtrlDown;
  if (held & KeyPress::kRightAlt) right |= k::kRightAltDown;
  memory_.Write(kKeyboardFlags3, right);
}

void KeyboardBios::LetKeysGo() { HoldKeys(KeyPress{}); }

bool KeyboardBios::PressKey(uint16_t key) {
  return buffer_.Push(key, /*verbatim=*/true);
}

void KeyboardBios::PressBreak() { buffer_.Push(0x0000); }

void KeyboardBios::SetCapsLock(bool on) {
  uint8_t flags = memory_.Read(kKeyboardFlags);
  memory_.Write(kKeyboardFlags,
                on ? (flags | kCapsLockBit) : (flags & ~kCapsLockBit));
}

}  // namespace pc
