#ifndef HOST_TERMINAL_KEY_FUNCTIONS_H_
#define HOST_TERMINAL_KEY_FUNCTIONS_H_

#include <cstdint>

namespace pc {

// The keys that a terminal sends as escape sequences. The key mapper maps
// a sequence to one of these names first, and the name to the PC's key.
enum class KeyFunction : uint8_t {
  kNone,
  kUp,
  kDown,
  kRight,
  kLeft,
  kBegin,  // Keypad 5 without Num Lock.
  kHome,
  kEnd,
  kPgUp,
  kPgDn,
  kIns,
  kDel,
  kBackTab,
  kF1,  // F2..F12 follow.
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  kPadStar,
  kPadPlus,
  kPadMinus,
  kPadSlash,
  kPadDot,
  kPadComma,
  kPadEnter,
  kPadEqual,
  kPad0,  // kPad1..kPad9 follow.
  kPad1,
  kPad2,
  kPad3,
  kPad4,
  kPad5,
  kPad6,
  kPad7,
  kPad8,
  kPad9,
  // kitty's keypad keys without Num Lock. kitty's ordinary cursor keys are
  // the grey ones.
  kPadLeft,
  kPadRight,
  kPadUp,
  kPadDown,
  kPadPgUp,
  kPadPgDn,
  kPadHome,
  kPadEnd,
  kPadIns,
  kPadDel,
  kPause,
  kPrint,
};

// Returns the key of CSI n ~. Where the code itself means Shift (rxvt's and
// the Linux console's Shift-F3 to Shift-F10), Shift is added to *held.
KeyFunction TildeFunction(long n, uint8_t* held);
// Returns the key of a CSI or SS3 sequence, given its final byte.
KeyFunction FinalFunction(char final_byte);
// Returns the key of an SS3 sequence from the Linux console's application
// keypad, which sends + - * / as SS3 l, S, R and Q.
KeyFunction LinuxConsolePad(char final_byte);
// Returns the key of a kitty protocol key number that has no character.
KeyFunction KittyFunction(uint32_t code);

// How a key function is pressed on the PC's enhanced keyboard.
struct FunctionKey {
  enum class Kind : uint8_t {
    kNone,       // No key.
    kMain,       // The key of scan code `code`.
    kGrey,       // The grey key of scan code `code` (an E0h key).
    kPadCursor,  // A keypad key that Num Lock switches, sent as its cursor key.
    kPadDigit,   // A keypad key that Num Lock switches, sent as its digit.
    kChar,       // The main keyboard's key of the character `code`.
    kStandIn,    // The key that function key `code` (11 or 12) stands in for.
    kCtrlBreak,  // Ctrl-Break, for Pause.
  };
  Kind kind = Kind::kNone;
  uint8_t code = 0;
  // The shift keys that the key holds in addition to those the terminal
  // reports (Back Tab's Shift).
  uint8_t held = 0;
};

// Returns the PC's key for fn.
FunctionKey KeyOfFunction(KeyFunction fn);

}  // namespace pc

#endif  // HOST_TERMINAL_KEY_FUNCTIONS_H_
