#ifndef HOST_TERMINAL_KEY_FUNCTIONS_H_
#define HOST_TERMINAL_KEY_FUNCTIONS_H_

#include <cstdint>

namespace pc {

// The keys that a terminal sends as escape sequences, as the key mapper
// names them between a sequence and the PC's key.
enum class KeyFunction : uint8_t {
  kNone,
  kUp,
  kDown,
  kRight,
  kLeft,
  kBegin,  // keypad 5 without Num Lock
  kHome,
  kEnd,
  kPgUp,
  kPgDn,
  kIns,
  kDel,
  kBackTab,
  kF1,  // F2..F12 follow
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
  kPad0,  // kPad1..kPad9 follow
  kPad1,
  kPad2,
  kPad3,
  kPad4,
  kPad5,
  kPad6,
  kPad7,
  kPad8,
  kPad9,
  // kitty's keypad keys without Num Lock (its cursor keys are the grey
  // ones).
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

// The key of CSI n ~; *held gets Shift where the code says it (rxvt's and
// the Linux console's Shift-F3 to Shift-F10).
KeyFunction TildeFunction(long n, uint8_t* held);
// The key of a CSI or SS3 sequence by its final byte.
KeyFunction FinalFunction(char final_byte);
// The Linux console's application keypad: + - * / as SS3 l, S, R and Q.
KeyFunction LinuxConsolePad(char final_byte);
// The key of a kitty protocol key number that has no character.
KeyFunction KittyFunction(uint32_t code);

// How a key function is pressed on the PC's enhanced keyboard.
struct FunctionKey {
  enum class Kind : uint8_t {
    kNone,       // no key
    kMain,       // the key of scan code `code`
    kGrey,       // the grey key of scan code `code` (an E0h key)
    kPadCursor,  // a keypad key that Num Lock switches, sent as its cursor key
    kPadDigit,   // a keypad key that Num Lock switches, sent as its digit
    kChar,       // the main keyboard's key of the character `code`
    kStandIn,    // what function key `code` (11 or 12) stands in for
    kCtrlBreak,  // Ctrl-Break, for Pause
  };
  Kind kind = Kind::kNone;
  uint8_t code = 0;
  // Shift keys that the key holds besides the terminal's (Back Tab's Shift).
  uint8_t held = 0;
};

// The PC's key for fn.
FunctionKey KeyOfFunction(KeyFunction fn);

}  // namespace pc

#endif  // HOST_TERMINAL_KEY_FUNCTIONS_H_
