/*
 * Builds 16-bit BIOS key words (scan code in the high byte, character in the low byte) from
 * characters, and turns key words back into readable names. Two strings laid out by scan code are
 * the one description of the keyboard's character keys: ScanCodeOf searches them, and ForChar, Alt
 * and Name all rely on its answer. Name works from the specific to the general, trying whole words
 * first, then the low byte's class, then the scan code, so the order of its tests matters. Nothing
 * here keeps state, and the functions can be called in any order.
 */
#include "pc/keys.h"

#include <cctype>
#include <cstring>
#include <string_view>

#include "pc/hex.h"

namespace pc::key {
namespace {

// The unshifted and shifted characters of the US keyboard's keys, indexed by
// scan code from 02h onwards.
constexpr const char* kUnshifted =
    "1234567890-=\b\tqwertyuiop[]\r\0asdfghjkl;'`\0\\zxcvbnm,./";
// Both strings must stay aligned position by position. The \0 entries hold the places of scan
// codes 1Dh and 2Ah, which give no character; without them every later key would get too low a
// scan code.
constexpr const char* kShifted =
    "!@#$%^&*()_+\b\tQWERTYUIOP{}\r\0ASDFGHJKL:\"~\0|ZXCVBNM<>?";
constexpr int kFirstScan = 0x02;
// The length is computed from the last scan code, 35h for the slash key, which gives 52 entries.
// strlen would stop at the first embedded \0, just after Enter.
constexpr int kRowLength = 0x35 - kFirstScan + 1;

// Returns a name made of a prefix and a number. Appending to the prefix,
// rather than adding a temporary number string to a literal, keeps g++ 12's
// -Wrestrict from warning about the insert at the front that the latter
// inlines.
std::string Numbered(std::string_view prefix, int n) {
  std::string name(prefix);
  name += std::to_string(n);
  return name;
}

// The key words that only the enhanced keyboard has, as INT 16h AH=10h
// gives them, indexed by scan code.
const char* EnhancedName(uint8_t scan) {
  struct Named {
    uint8_t scan;
    const char* name;
  };
  static constexpr Named kNames[] = {
      {0x01, "Alt-Esc"},       {0x0E, "Alt-Backspace"},
      {0x1A, "Alt-["},         {0x1B, "Alt-]"},
      {0x1C, "Alt-Enter"},     {0x27, "Alt-;"},
      {0x28, "Alt-'"},         {0x29, "Alt-`"},
      {0x2B, "Alt-\\"},        {0x33, "Alt-,"},
      {0x34, "Alt-."},         {0x35, "Alt-/"},
      {0x37, "Alt-Keypad *"},  {0x4A, "Alt-Keypad -"},
      {0x4E, "Alt-Keypad +"},  {0x85, "F11"},
      {0x86, "F12"},           {0x87, "Shift-F11"},
      {0x88, "Shift-F12"},     {0x89, "Ctrl-F11"},
      {0x8A, "Ctrl-F12"},      {0x8B, "Alt-F11"},
      {0x8C, "Alt-F12"},       {0x8D, "Ctrl-Up"},
      {0x8E, "Ctrl-Keypad -"}, {0x8F, "Ctrl-Keypad 5"},
      {0x90, "Ctrl-Keypad +"}, {0x91, "Ctrl-Down"},
      {0x92, "Ctrl-Ins"},      {0x93, "Ctrl-Del"},
      {0x94, "Ctrl-Tab"},      {0x95, "Ctrl-Keypad /"},
      {0x96, "Ctrl-Keypad *"}, {0x97, "Alt-Home"},
      {0x98, "Alt-Up"},        {0x99, "Alt-PgUp"},
      {0x9B, "Alt-Left"},      {0x9D, "Alt-Right"},
      {0x9F, "Alt-End"},       {0xA0, "Alt-Down"},
      {0xA1, "Alt-PgDn"},      {0xA2, "Alt-Ins"},
      {0xA3, "Alt-Del"},       {0xA4, "Alt-Keypad /"},
      {0xA5, "Alt-Tab"},       {0xA6, "Alt-Keypad Enter"},
  };
  // A scan code that is not in the table, such as 9Ah, gives a null pointer, which Name takes as a
  // sign to try its other rules.
  for (const Named& n : kNames) {
    if (n.scan == scan) return n.name;
  }
  return nullptr;
}

// Applies only to words whose low byte is 00h: 4700h is Home, but 4737h is the keypad's 7. Scan
// codes without a case here go on to the enhanced keyboard's table.
const char* ExtendedName(uint8_t scan) {
  switch (scan) {
    case ScanOf(kBackTab):
      return "Back-Tab";
    case ScanOf(kHome):
      return "Home";
    case ScanOf(kUp):
      return "Up";
    case ScanOf(kPgUp):
      return "PgUp";
    case ScanOf(kLeft):
      return "Left";
    case ScanOf(kRight):
      return "Right";
    case ScanOf(kEnd):
      return "End";
    case ScanOf(kDown):
      return "Down";
    case ScanOf(kPgDn):
      return "PgDn";
    case ScanOf(kIns):
      return "Ins";
    case ScanOf(kDel):
      return "Del";
    case ScanOf(kCtrlLeft):
      return "Ctrl-Left";
    case ScanOf(kCtrlRight):
      return "Ctrl-Right";
    case ScanOf(kCtrlEnd):
      return "Ctrl-End";
    case ScanOf(kCtrlPgDn):
      return "Ctrl-PgDn";
    case ScanOf(kCtrlHome):
      return "Ctrl-Home";
    case ScanOf(kCtrlPgUp):
      return "Ctrl-PgUp";
    case ScanOf(kCtrlPrtSc):
      return "Ctrl-PrtSc";
    case ScanOf(kPadCenter):
      return "Keypad 5 (no Num Lock)";
    // The minus and equals keys follow Alt-0, at 82h and 83h. Naming them here leaves Name's
    // arithmetic with the ten digits alone.
    case ScanOf(kAlt1) + 10:
      return "Alt--";
    case ScanOf(kAlt1) + 11:
      return "Alt-=";
    default:
      return EnhancedName(scan);
  }
}

}  // namespace

// Returns 0 when no key in the rows gives the character. Either case finds the same key: 'a' and
// 'A' are both at index 28, so both give 02h + 28 = 1Eh.
uint8_t ScanCodeOf(uint8_t ascii) {
  if (ascii == ' ') return 0x39;
  // A zero must not reach the search, where it would match a \0 placeholder and return 1Dh.
  if (ascii == 0 || ascii >= 0x80) return 0;
  for (int i = 0; i < kRowLength; ++i) {
    if (static_cast<uint8_t>(kUnshifted[i]) == ascii ||
        static_cast<uint8_t>(kShifted[i]) == ascii) {
      // These three stand in the rows only to keep the positions right, so they end up with 0;
      // ForChar has their full words as cases of its own.
      if (ascii == '\b' || ascii == '\t' || ascii == '\r') continue;
      return static_cast<uint8_t>(kFirstScan + i);
    }
  }
  return 0;
}

bool IsShifted(uint8_t ascii) {
  // Backspace, Tab and Enter are in the shifted row too, and the search below would report them as
  // needing Shift.
  if (ascii == 0 || ascii >= 0x80 || ascii == '\b' || ascii == '\t' ||
      ascii == '\r') {
    return false;
  }
  for (int i = 0; i < kRowLength; ++i) {
    if (static_cast<uint8_t>(kShifted[i]) == ascii) return true;
  }
  return false;
}

// The cases come first because some control characters have a key of their own: 08h is Backspace
// with scan code 0Eh, not Ctrl-H with 23h.
uint16_t ForChar(uint8_t c) {
  auto word = [](int scan, int ch) {
    return static_cast<uint16_t>((scan << 8) | ch);
  };
  switch (c) {
    case 0x00:
      return kCtrlAt;
    case CharOf(kBackspace):
      return kBackspace;
    case CharOf(kTab):
      return kTab;
    case CharOf(kCtrlEnter):
      return kCtrlEnter;
    case CharOf(kEnter):
      return kEnter;
    case CharOf(kEsc):
      return kEsc;
    case 0x1C:
      return word(0x2B, c);  // Ctrl-backslash
    case 0x1D:
      return word(0x1B, c);  // Ctrl-]
    case 0x1E:
      return word(0x07, c);  // Ctrl-6
    case 0x1F:
      return word(0x0C, c);  // Ctrl--
    case CharOf(kCtrlBackspace):
      return kCtrlBackspace;
    default:
      break;
  }
  // The remaining control characters are Ctrl with a letter: 01h becomes 'a', scan code 1Eh, so
  // the word is 1E01h.
  if (c < 0x20) return word(ScanCodeOf(static_cast<uint8_t>('a' + c - 1)), c);
  // Characters from 80h up have no key, so the scan code stays 0, as for a character typed with
  // Alt on the keypad: 82h gives 0082h.
  if (c >= 0x80) return c;
  return word(ScanCodeOf(c), c);
}

// Returns 0 for a character that is neither a letter nor in the top row, such as '['. The cast to
// unsigned char is needed because std::tolower is undefined for negative values other than EOF.
uint16_t Alt(char c) {
  unsigned char u =
      static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c)));
  if (u >= 'a' && u <= 'z') return static_cast<uint16_t>(ScanCodeOf(u) << 8);
  // The top row's keys in their order from 1: 1..9, 0, - and =.
  static constexpr char kTopRow[] = "1234567890-=";
  for (int i = 0; kTopRow[i] != 0; ++i) {
    // Alt with the top row has consecutive scan codes of its own from 78h: '1' gives 7800h, and
    // '0', at index 9, gives 8100h.
    if (u == kTopRow[i]) return static_cast<uint16_t>(kAlt1 + (i << 8));
  }
  return 0;
}

std::string Name(uint16_t key) {
  uint8_t ch = key & 0xFF;
  uint8_t scan = key >> 8;
  // Whole words are matched first because the low byte alone is ambiguous: 0E08h is Backspace,
  // while 2308h passes this switch and becomes Ctrl-H below.
  switch (key) {
    case kNull:
      return "Ctrl-Break (null key)";
    case kEsc:
      return "Esc";
    case kBackspace:
      return "Backspace";
    case kCtrlBackspace:
      return "Ctrl-Backspace";
    case kTab:
      return "Tab";
    case kEnter:
      return "Enter";
    case kCtrlEnter:
      return "Ctrl-Enter";
    case kPadStar:
      return "Keypad *";
    case kPadMinus:
      return "Keypad -";
    case kPadPlus:
      return "Keypad +";
    case 0x2B1C:
      return "Ctrl-\\";
    case 0x1B1D:
      return "Ctrl-]";
    case 0x071E:
      return "Ctrl-^";
    case 0x0C1F:
      return "Ctrl-_";
    case kCtrlAt:
      return "Ctrl-@";
    default:
      break;
  }
  // The grey keys have E0h in the low byte (the cursor block) or in the high
  // byte (the keypad's / and Enter).
  if (ch == 0xE0 && scan != 0) return Name(static_cast<uint16_t>(scan << 8));
  // Has to come before the tests of the low byte, or E02Fh would be named as the plain "/".
  if (scan == 0xE0) {
    if (ch == CharOf(kEnter)) return "Keypad Enter";
    if (ch == CharOf(kCtrlEnter)) return "Ctrl-Keypad Enter";
    if (ch == '/') return "Keypad /";
  }
  if (ch == 0) {
    if (const char* name = ExtendedName(scan)) return name;
    for (int n = 1; n <= 10; ++n) {
      if (scan == ScanOf(F(n))) return Numbered("F", n);
      if (scan == ScanOf(ShiftF(n))) return Numbered("Shift-F", n);
      if (scan == ScanOf(CtrlF(n))) return Numbered("Ctrl-F", n);
      if (scan == ScanOf(AltF(n))) return Numbered("Alt-F", n);
    }
    if (scan >= ScanOf(kAlt1) && scan < ScanOf(kAlt1) + 10) {
      // The remainder turns the tenth key into 0: 81h - 78h + 1 = 10, which gives Alt-0.
      return Numbered("Alt-", (scan - ScanOf(kAlt1) + 1) % 10);
    }
    for (char c = 'a'; c <= 'z'; ++c) {
      // Alt with a letter keeps the letter key's own scan code, so 1E00h matches 'a' and is named
      // Alt-A.
      if (ScanCodeOf(static_cast<uint8_t>(c)) == scan) {
        return std::string("Alt-") + static_cast<char>(std::toupper(c));
      }
    }
    return "Extended " + Hex2(scan) + "h";
  }
  // The scan code must belong to that letter's key. A bare 0001h therefore falls through to
  // "Character 01h" instead of being called Ctrl-A.
  if (ch >= 0x01 && ch <= 0x1A &&
      scan == ScanCodeOf(static_cast<uint8_t>('a' + ch - 1))) {
    return std::string("Ctrl-") + static_cast<char>('A' + ch - 1);
  }
  if (ch >= 0x20 && ch < 0x7F) {
    // The keypad's digits and point with Num Lock carry the cursor keys'
    // scan codes.
    if (scan >= ScanOf(kHome) && scan <= ScanOf(kDel) &&
        scan != ScanCodeOf(ch)) {
      // For example, 4F31h is "Keypad 1", while 0231h from the top row is just "1".
      return std::string("Keypad ") + static_cast<char>(ch);
    }
    if (ch == ' ') return "Space";
    return std::string(1, static_cast<char>(ch));
  }
  return "Character " + Hex2(ch) + "h";
}

}  // namespace pc::key
