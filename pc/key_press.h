#ifndef PC_KEY_PRESS_H_
#define PC_KEY_PRESS_H_

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace pc {

// One key pressed on the PC/AT's enhanced (101-key) US keyboard, as its
// keyboard interrupt receives it: the key's make code, the E0h prefix that
// the grey keys send before it, and the shift keys held down with it. A
// terminal that knows the state of a lock key reports it with the press, and
// the PC sets its lock to match before the key takes effect.
struct KeyPress {
  // The shift keys held down (the bits of held).
  static constexpr uint8_t kLeftShift = 0x01;
  static constexpr uint8_t kRightShift = 0x02;
  static constexpr uint8_t kLeftCtrl = 0x04;
  static constexpr uint8_t kRightCtrl = 0x08;
  static constexpr uint8_t kLeftAlt = 0x10;
  static constexpr uint8_t kRightAlt = 0x20;
  static constexpr uint8_t kShift = kLeftShift | kRightShift;
  static constexpr uint8_t kCtrl = kLeftCtrl | kRightCtrl;
  static constexpr uint8_t kAlt = kLeftAlt | kRightAlt;

  enum class Lock : uint8_t { kAsItIs, kOff, kOn };

  // The make code, 01h..58h. It is 00h for a character typed with Alt and
  // the keypad's digits, which the keyboard interrupt stores with scan
  // code 0.
  uint8_t scan = 0;
  bool grey = false;  // the key is sent after E0h
  uint8_t held = 0;
  Lock caps_lock = Lock::kAsItIs;
  Lock num_lock = Lock::kAsItIs;
  uint8_t character = 0;  // the character code when scan is 00h

  friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

// Lets GoogleTest print a press by its name (pc::key::Name).
void PrintTo(const KeyPress& press, std::ostream* os);

// The make codes of the keys in scan code set 1, as the keyboard interrupt
// reads them. The grey keys are the cursor block (E0h followed by the
// keypad's codes), the keypad's / and Enter (E0h followed by the codes of /
// and Enter), PrtSc (E0h 37h), Break (Pause with Ctrl: E0h 46h) and the
// right Ctrl and Alt.
namespace scan {
inline constexpr uint8_t kEsc = 0x01;
inline constexpr uint8_t k1 = 0x02;  // 2..9, 0, - and = follow
inline constexpr uint8_t kBackspace = 0x0E;
inline constexpr uint8_t kTab = 0x0F;
inline constexpr uint8_t kEnter = 0x1C;
inline constexpr uint8_t kCtrl = 0x1D;
inline constexpr uint8_t kSlash = 0x35;
inline constexpr uint8_t kPadStar = 0x37;  // grey: PrtSc
inline constexpr uint8_t kAlt = 0x38;
inline constexpr uint8_t kSpace = 0x39;
inline constexpr uint8_t kCapsLock = 0x3A;
inline constexpr uint8_t kF1 = 0x3B;  // F2..F10 follow
inline constexpr uint8_t kNumLock = 0x45;
inline constexpr uint8_t kScrollLock = 0x46;  // grey: Break
inline constexpr uint8_t kHome = 0x47;        // keypad 7
inline constexpr uint8_t kUp = 0x48;          // keypad 8
inline constexpr uint8_t kPgUp = 0x49;        // keypad 9
inline constexpr uint8_t kPadMinus = 0x4A;
inline constexpr uint8_t kLeft = 0x4B;       // keypad 4
inline constexpr uint8_t kPadCenter = 0x4C;  // keypad 5
inline constexpr uint8_t kRight = 0x4D;      // keypad 6
inline constexpr uint8_t kPadPlus = 0x4E;
inline constexpr uint8_t kEnd = 0x4F;   // keypad 1
inline constexpr uint8_t kDown = 0x50;  // keypad 2
inline constexpr uint8_t kPgDn = 0x51;  // keypad 3
inline constexpr uint8_t kIns = 0x52;   // keypad 0
inline constexpr uint8_t kDel = 0x53;   // keypad .
inline constexpr uint8_t kSysRq = 0x54;
inline constexpr uint8_t kF11 = 0x57;
inline constexpr uint8_t kF12 = 0x58;
// The make codes of the keypad's digit keys 0..9.
inline constexpr uint8_t kPadDigits[10] = {
    kIns, kEnd, kDown, kPgDn, kLeft, kPadCenter, kRight, kHome, kUp, kPgUp};
}  // namespace scan

namespace key {

// Return the press of a key of the main keyboard or the keypad, and the
// press of a grey key.
constexpr KeyPress Press(uint8_t scan, uint8_t held = 0) {
  return KeyPress{scan, false, held};
}
constexpr KeyPress Grey(uint8_t scan, uint8_t held = 0) {
  return KeyPress{scan, true, held};
}
// Returns the press of the keypad's digit key d (0..9).
KeyPress PadDigit(int d, uint8_t held = 0);

// Returns the press that types character c on the US keyboard, matching the
// key word that pc::key::ForChar gives. A printable ASCII character (up to
// 7Fh) is typed with Shift where its key needs it. A control character is
// typed as Ctrl and a key (01h..1Ah with the letters, 00h as Ctrl-2,
// 1Ch..1Fh with \ ] 6 -), except for 08h Backspace, 09h Tab, 0Ah
// Ctrl-Enter, 0Dh Enter, 1Bh Esc and 7Fh Ctrl-Backspace. Characters 80h..FFh
// are typed with Alt and the keypad's digits.
KeyPress PressOfChar(uint8_t c);
// Returns the press of a character typed with Alt and the keypad's digits.
constexpr KeyPress AltKeypad(uint8_t c) {
  KeyPress p;
  p.character = c;
  return p;
}

// True when press is Ctrl with the main-keyboard key scan, whatever else is
// held or locked.
bool IsCtrlWith(const KeyPress& press, uint8_t scan);

// Returns a readable name of a press, made of the shift keys held, the key
// and the locks that the press sets, such as "A", "Shift-A", "Ctrl-Up",
// "Alt-F3", "Keypad 1 (Num Lock on)" or "Ctrl-Break".
std::string Name(const KeyPress& press);
// Returns the press for which Name gives name, or nothing for a name that
// Name never gives.
std::optional<KeyPress> PressNamed(std::string_view name);

}  // namespace key
}  // namespace pc

#endif  // PC_KEY_PRESS_H_
