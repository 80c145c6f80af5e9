// The keys that reach the key mapper as escape sequences: which key a
// sequence names, and how that key is pressed on the PC.
#include "host/terminal/key_functions.h"

#include <cstddef>
#include <iterator>

#include "pc/key_press.h"

namespace pc {
namespace {

// The kitty protocol's numbers for keys without a character.
constexpr uint32_t kKittyPrint = 57361;
constexpr uint32_t kKittyPause = 57362;
// KittyFunction subtracts this to index its keypad table, so that table has to begin with kPad0.
constexpr uint32_t kKittyPadFirst = 57399;  // KP_0

using Kind = FunctionKey::Kind;

// n counts from 1, so FunctionScan(3) is kF1 + 2. The table calls it for F1 to F10 only; F11 and
// F12 are kStandIn rows, which carry the key's number instead of a scan code.
constexpr uint8_t FunctionScan(int n) {
  return static_cast<uint8_t>(scan::kF1 + n - 1);
}

// The PC's key of each key function, in the order of KeyFunction.
struct Row {
  // Read only by the compile-time check below. Lookups go by the row's index.
  KeyFunction fn;
  // What the second value means depends on the kind: a scan code for kGrey, a character for kChar,
  // a number for kStandIn, and nothing for kCtrlBreak.
  FunctionKey key;
};
// KeyOfFunction uses a function's enum value as the index here, so a new function needs its row at
// the same position as its enumerator. The first row gives kNone an empty key, the same result as
// a value outside the table.
constexpr Row kFunctionKeys[] = {
    {KeyFunction::kNone, {}},
    {KeyFunction::kUp, {Kind::kGrey, scan::kUp}},
    {KeyFunction::kDown, {Kind::kGrey, scan::kDown}},
    {KeyFunction::kRight, {Kind::kGrey, scan::kRight}},
    {KeyFunction::kLeft, {Kind::kGrey, scan::kLeft}},
    {KeyFunction::kBegin, {Kind::kPadCursor, scan::kPadCenter}},
    {KeyFunction::kHome, {Kind::kGrey, scan::kHome}},
    {KeyFunction::kEnd, {Kind::kGrey, scan::kEnd}},
    {KeyFunction::kPgUp, {Kind::kGrey, scan::kPgUp}},
    {KeyFunction::kPgDn, {Kind::kGrey, scan::kPgDn}},
    {KeyFunction::kIns, {Kind::kGrey, scan::kIns}},
    {KeyFunction::kDel, {Kind::kGrey, scan::kDel}},
    {KeyFunction::kBackTab, {Kind::kMain, scan::kTab, KeyPress::kLeftShift}},
    {KeyFunction::kF1, {Kind::kMain, FunctionScan(1)}},
    {KeyFunction::kF2, {Kind::kMain, FunctionScan(2)}},
    {KeyFunction::kF3, {Kind::kMain, FunctionScan(3)}},
    {KeyFunction::kF4, {Kind::kMain, FunctionScan(4)}},
    {KeyFunction::kF5, {Kind::kMain, FunctionScan(5)}},
    {KeyFunction::kF6, {Kind::kMain, FunctionScan(6)}},
    {KeyFunction::kF7, {Kind::kMain, FunctionScan(7)}},
    {KeyFunction::kF8, {Kind::kMain, FunctionScan(8)}},
    {KeyFunction::kF9, {Kind::kMain, FunctionScan(9)}},
    {KeyFunction::kF10, {Kind::kMain, FunctionScan(10)}},
    {KeyFunction::kF11, {Kind::kStandIn, 11}},
    {KeyFunction::kF12, {Kind::kStandIn, 12}},
    {KeyFunction::kPadStar, {Kind::kMain, scan::kPadStar}},
    {KeyFunction::kPadPlus, {Kind::kMain, scan::kPadPlus}},
    {KeyFunction::kPadMinus, {Kind::kMain, scan::kPadMinus}},
    {KeyFunction::kPadSlash, {Kind::kGrey, scan::kSlash}},
    {KeyFunction::kPadDot, {Kind::kPadDigit, scan::kDel}},
    // The PC's keypad has no comma and no equals sign, so these are the
    // main keyboard's keys.
    {KeyFunction::kPadComma, {Kind::kChar, ','}},
    {KeyFunction::kPadEnter, {Kind::kGrey, scan::kEnter}},
    {KeyFunction::kPadEqual, {Kind::kChar, '='}},
    {KeyFunction::kPad0, {Kind::kPadDigit, scan::kPadDigits[0]}},
    {KeyFunction::kPad1, {Kind::kPadDigit, scan::kPadDigits[1]}},
    {KeyFunction::kPad2, {Kind::kPadDigit, scan::kPadDigits[2]}},
    {KeyFunction::kPad3, {Kind::kPadDigit, scan::kPadDigits[3]}},
    {KeyFunction::kPad4, {Kind::kPadDigit, scan::kPadDigits[4]}},
    {KeyFunction::kPad5, {Kind::kPadDigit, scan::kPadDigits[5]}},
    {KeyFunction::kPad6, {Kind::kPadDigit, scan::kPadDigits[6]}},
    {KeyFunction::kPad7, {Kind::kPadDigit, scan::kPadDigits[7]}},
    {KeyFunction::kPad8, {Kind::kPadDigit, scan::kPadDigits[8]}},
    {KeyFunction::kPad9, {Kind::kPadDigit, scan::kPadDigits[9]}},
    {KeyFunction::kPadLeft, {Kind::kPadCursor, scan::kLeft}},
    {KeyFunction::kPadRight, {Kind::kPadCursor, scan::kRight}},
    {KeyFunction::kPadUp, {Kind::kPadCursor, scan::kUp}},
    {KeyFunction::kPadDown, {Kind::kPadCursor, scan::kDown}},
    {KeyFunction::kPadPgUp, {Kind::kPadCursor, scan::kPgUp}},
    {KeyFunction::kPadPgDn, {Kind::kPadCursor, scan::kPgDn}},
    {KeyFunction::kPadHome, {Kind::kPadCursor, scan::kHome}},
    {KeyFunction::kPadEnd, {Kind::kPadCursor, scan::kEnd}},
    {KeyFunction::kPadIns, {Kind::kPadCursor, scan::kIns}},
    {KeyFunction::kPadDel, {Kind::kPadCursor, scan::kDel}},
    {KeyFunction::kPause, {Kind::kCtrlBreak}},
    // PrtSc alone prints the screen and gives no key word; Ctrl-PrtSc
    // gives one.
    {KeyFunction::kPrint, {Kind::kGrey, scan::kPadStar}},
};

// Checks that each row stands at the index of its function. The size check
// below makes sure that every function has a row.
constexpr bool EveryRowInPlace() {
  for (size_t i = 0; i < std::size(kFunctionKeys); ++i) {
    if (static_cast<size_t>(kFunctionKeys[i].fn) != i) return false;
  }
  return true;
}
// A row out of order stops the build; otherwise the lookup would quietly press a neighbouring key.
// Since F1 to F12 and the keypad digits stand in sequence here, this also proves that their
// enumerators are consecutive, which the arithmetic in the functions below needs.
static_assert(EveryRowInPlace());
// The count is taken from kPrint, so kPrint has to stay the last enumerator. A function added
// after it would pass this check without a row, and KeyOfFunction would return an empty key for
// it.
static_assert(std::size(kFunctionKeys) ==
              static_cast<size_t>(KeyFunction::kPrint) + 1);

}  // namespace

// Maps the number of a sequence that ends in a tilde, such as 3 for Del. Shift is added to *held
// without clearing the modifiers already there, and *held is left alone for each number outside
// kShiftCodes.
KeyFunction TildeFunction(long n, uint8_t* held) {
  // The VT220's F13 to F20, which rxvt and the Linux console send for
  // Shift-F3 to Shift-F10.
  constexpr long kShiftCodes[] = {25, 26, 28, 29, 31, 32, 33, 34};
  for (size_t i = 0; i < std::size(kShiftCodes); ++i) {
    if (n == kShiftCodes[i]) {
      *held |= KeyPress::kLeftShift;
      // The index counts the keys from F3, because the codes themselves have gaps at 27 and 30.
      // For example, 28 is at index 2, which gives F5 with Shift held.
      return static_cast<KeyFunction>(static_cast<int>(KeyFunction::kF3) +
                                      static_cast<int>(i));
    }
  }
  switch (n) {
    // Terminals differ in the number they send for Home, and likewise for End below, so both
    // numbers are taken.
    case 1:
    case 7:
      return KeyFunction::kHome;
    case 2:
      return KeyFunction::kIns;
    case 3:
      return KeyFunction::kDel;
    case 4:
    case 8:
      return KeyFunction::kEnd;
    case 5:
      return KeyFunction::kPgUp;
    case 6:
      return KeyFunction::kPgDn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      // 11 to 15 are F1 to F5, so 13 gives kF1 + 2, which is F3.
      return static_cast<KeyFunction>(static_cast<int>(KeyFunction::kF1) + n -
                                      11);
    // The numbering skips 16, so F6 to F10 need a base of their own: 20 gives kF6 + 3, which is
    // F9. It skips 22 as well, before F11.
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return static_cast<KeyFunction>(static_cast<int>(KeyFunction::kF6) + n -
                                      17);
    case 23:
      return KeyFunction::kF11;
    case 24:
      return KeyFunction::kF12;
    default:
      return KeyFunction::kNone;
  }
}

// Maps the letter that ends a sequence without a tilde. One switch can serve the cursor keys, F1
// to F4 and the application keypad because their letters do not overlap. Case matters: M is the
// keypad's Enter, but m is its minus.
KeyFunction FinalFunction(char final_byte) {
  switch (final_byte) {
    case 'A':
      return KeyFunction::kUp;
    case 'B':
      return KeyFunction::kDown;
    case 'C':
      return KeyFunction::kRight;
    case 'D':
      return KeyFunction::kLeft;
    case 'E':
      return KeyFunction::kBegin;
    case 'F':
      return KeyFunction::kEnd;
    case 'H':
      return KeyFunction::kHome;
    case 'P':
      return KeyFunction::kF1;
    case 'Q':
      return KeyFunction::kF2;
    case 'R':
      return KeyFunction::kF3;
    case 'S':
      return KeyFunction::kF4;
    case 'Z':
      // Shift needs no reporting here, since the table's row for kBackTab already holds it.
      return KeyFunction::kBackTab;
    // The application keypad.
    case 'j':
      return KeyFunction::kPadStar;
    case 'k':
      return KeyFunction::kPadPlus;
    case 'l':
      return KeyFunction::kPadComma;
    case 'm':
      return KeyFunction::kPadMinus;
    case 'n':
      return KeyFunction::kPadDot;
    case 'o':
      return KeyFunction::kPadSlash;
    case 'M':
      return KeyFunction::kPadEnter;
    case 'X':
      return KeyFunction::kPadEqual;
    default:
      // Ten letters stand for the ten digits in order, so q gives kPad0 + 1, the keypad's 1.
      if (final_byte >= 'p' && final_byte <= 'y') {
        return static_cast<KeyFunction>(static_cast<int>(KeyFunction::kPad0) +
                                        final_byte - 'p');
      }
      return KeyFunction::kNone;
  }
}

// These letters mean other keys in FinalFunction, where Q, R and S are F2 to F4 and l is the
// keypad's comma. The letter alone cannot settle which meaning applies, so the choice between the
// two functions lies with the caller.
KeyFunction LinuxConsolePad(char final_byte) {
  switch (final_byte) {
    case 'l':
      return KeyFunction::kPadPlus;
    case 'S':
      return KeyFunction::kPadMinus;
    case 'R':
      return KeyFunction::kPadStar;
    case 'Q':
      return KeyFunction::kPadSlash;
    default:
      return KeyFunction::kNone;
  }
}

KeyFunction KittyFunction(uint32_t code) {
  // The kitty codes from KP_0 on: the digits, then . / * - + Enter = and
  // the separator, then the keypad's cursor keys and Begin.
  static constexpr KeyFunction kPad[] = {
      KeyFunction::kPad0,     KeyFunction::kPad1,     KeyFunction::kPad2,
      KeyFunction::kPad3,     KeyFunction::kPad4,     KeyFunction::kPad5,
      KeyFunction::kPad6,     KeyFunction::kPad7,     KeyFunction::kPad8,
      KeyFunction::kPad9,     KeyFunction::kPadDot,   KeyFunction::kPadSlash,
      KeyFunction::kPadStar,  KeyFunction::kPadMinus, KeyFunction::kPadPlus,
      KeyFunction::kPadEnter, KeyFunction::kPadEqual, KeyFunction::kPadComma,
      KeyFunction::kPadLeft,  KeyFunction::kPadRight, KeyFunction::kPadUp,
      KeyFunction::kPadDown,  KeyFunction::kPadPgUp,  KeyFunction::kPadPgDn,
      KeyFunction::kPadHome,  KeyFunction::kPadEnd,   KeyFunction::kPadIns,
      KeyFunction::kPadDel,   KeyFunction::kBegin};
  // The lower bound keeps the unsigned subtraction from wrapping. With 29 entries, the codes 57399
  // to 57427 are taken; 57414, for instance, is entry 15, the keypad's Enter.
  if (code >= kKittyPadFirst && code < kKittyPadFirst + std::size(kPad)) {
    return kPad[code - kKittyPadFirst];
  }
  if (code == kKittyPrint) return KeyFunction::kPrint;
  // Pause is pressed as Ctrl-Break, by its row in kFunctionKeys.
  if (code == kKittyPause) return KeyFunction::kPause;
  // Lock and modifier keys, media keys, and F13 and above map to nothing.
  return KeyFunction::kNone;
}

// Completes the path from a sequence to a key: the functions above name the key function, and this
// gives the press for it. A value past the table yields an empty key instead of a read out of
// bounds.
FunctionKey KeyOfFunction(KeyFunction fn) {
  const size_t i = static_cast<size_t>(fn);
  return i < std::size(kFunctionKeys) ? kFunctionKeys[i].key : FunctionKey{};
}

}  // namespace pc
