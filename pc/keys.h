#ifndef PC_KEYS_H_
#define PC_KEYS_H_

#include <cstdint>
#include <string>

#include "pc/assert.h"

// Key words of the PC's US keyboard. A key word holds the character code in
// the low byte and the BIOS scan code in the high byte. Extended keys have
// character code 0.
namespace pc::key {

inline constexpr uint16_t kNull = 0x0000;  // the word Ctrl-Break leaves
inline constexpr uint16_t kEsc = 0x011B;
inline constexpr uint16_t kBackspace = 0x0E08;
inline constexpr uint16_t kCtrlBackspace = 0x0E7F;
inline constexpr uint16_t kTab = 0x0F09;
inline constexpr uint16_t kBackTab = 0x0F00;
inline constexpr uint16_t kEnter = 0x1C0D;
inline constexpr uint16_t kCtrlEnter = 0x1C0A;
inline constexpr uint16_t kCtrlAt = 0x0300;
inline constexpr uint16_t kHome = 0x4700;
inline constexpr uint16_t kUp = 0x4800;
inline constexpr uint16_t kPgUp = 0x4900;
inline constexpr uint16_t kLeft = 0x4B00;
inline constexpr uint16_t kRight = 0x4D00;
inline constexpr uint16_t kEnd = 0x4F00;
inline constexpr uint16_t kDown = 0x5000;
inline constexpr uint16_t kPgDn = 0x5100;
inline constexpr uint16_t kIns = 0x5200;
inline constexpr uint16_t kDel = 0x5300;
inline constexpr uint16_t kCtrlLeft = 0x7300;
inline constexpr uint16_t kCtrlRight = 0x7400;
inline constexpr uint16_t kCtrlEnd = 0x7500;
inline constexpr uint16_t kCtrlPgDn = 0x7600;
inline constexpr uint16_t kCtrlHome = 0x7700;
inline constexpr uint16_t kCtrlPgUp = 0x8400;
inline constexpr uint16_t kCtrlPrtSc = 0x7200;
inline constexpr uint16_t kPadCenter = 0x4C00;  // keypad 5 without Num Lock
inline constexpr uint16_t kPadStar = 0x372A;
inline constexpr uint16_t kPadMinus = 0x4A2D;
inline constexpr uint16_t kPadPlus = 0x4E2B;
// Alt-1. The words of Alt with 2..9, 0, - and = follow it (scan codes
// 78h..83h).
inline constexpr uint16_t kAlt1 = 0x7800;

// The scan code of Scroll Lock, which is the Break key when Ctrl is held.
// Ctrl-Break itself leaves the null key.
inline constexpr uint8_t kBreakScan = 0x46;

// Return the two bytes of a key word: the scan code and the character code.
constexpr uint8_t ScanOf(uint16_t key) {
  return static_cast<uint8_t>(key >> 8);
}
constexpr uint8_t CharOf(uint16_t key) {
  return static_cast<uint8_t>(key & 0xFF);
}

// Return the key words of F1..F10 and of their Shift, Ctrl and Alt forms.
// n is 1..10.
constexpr uint16_t F(int n) {
  DOSUTILS_ASSERT(n >= 1 && n <= 10);
  return static_cast<uint16_t>((0x3A + n) << 8);
}
constexpr uint16_t ShiftF(int n) {
  DOSUTILS_ASSERT(n >= 1 && n <= 10);
  return static_cast<uint16_t>((0x53 + n) << 8);
}
constexpr uint16_t CtrlF(int n) {
  DOSUTILS_ASSERT(n >= 1 && n <= 10);
  return static_cast<uint16_t>((0x5D + n) << 8);
}
constexpr uint16_t AltF(int n) {
  DOSUTILS_ASSERT(n >= 1 && n <= 10);
  return static_cast<uint16_t>((0x67 + n) << 8);
}

// Returns the scan code of the key that carries an ASCII character on the US
// keyboard (letters in either case, digits, punctuation, space), or 0 when
// no key does.
uint8_t ScanCodeOf(uint8_t ascii);
// True when the ASCII character is the one that its key gives with Shift
// (capitals, ! @ # and the others of the top row, { } | : " ~ < > ? _ +).
bool IsShifted(uint8_t ascii);

// Returns the key word that typing character c gives. A printable ASCII
// character (up to 7Fh) comes with its key's scan code. A control character
// is typed as Ctrl and a key (01h..1Ah with the letters, 1Ch..1Fh with the
// keys \ ] 6 -, 00h as Ctrl-@), except for those that have keys of their
// own: 08h Backspace, 09h Tab, 0Ah Ctrl-Enter, 0Dh Enter, 1Bh Esc and 7Fh
// Ctrl-Backspace. Characters 80h..FFh are typed on the numeric keypad with
// Alt, so their scan code is 0.
uint16_t ForChar(uint8_t c);

// Returns the key word of Alt with a letter (in either case) or with one of
// 1..0, - and =, or 0 when the character has no Alt key word.
uint16_t Alt(char c);

// Returns a readable name of a key word, such as "a", "Enter", "Shift-F3",
// "Alt-X", "Keypad *", "Ctrl-Home" or "Ctrl-B".
std::string Name(uint16_t key);

}  // namespace pc::key

#endif  // PC_KEYS_H_
