#ifndef PC_KEYBOARD_BIOS_H_
#define PC_KEYBOARD_BIOS_H_

#include <cstdint>
#include <optional>

#include "pc/key_press.h"

// The PC/AT keyboard BIOS for the enhanced keyboard: what its keyboard
// interrupt (INT 09h) makes of a key press, and the two views that INT 16h
// gives of the words it stores.
namespace pc::keyboard {

// Bits of the shift flags at 0040:0017 besides Insert (7) and Caps Lock
// (6), which pc/memory.h names.
inline constexpr uint8_t kRightShiftDown = 0x01;
inline constexpr uint8_t kLeftShiftDown = 0x02;
inline constexpr uint8_t kCtrlDown = 0x04;  // either Ctrl
inline constexpr uint8_t kAltDown = 0x08;   // either Alt
inline constexpr uint8_t kScrollLockOn = 0x10;
inline constexpr uint8_t kNumLockOn = 0x20;
// Bits of 0040:0018.
inline constexpr uint8_t kLeftCtrlDown = 0x01;
inline constexpr uint8_t kLeftAltDown = 0x02;
inline constexpr uint8_t kSysRqDown = 0x04;
inline constexpr uint8_t kScrollLockDown = 0x10;
inline constexpr uint8_t kNumLockDown = 0x20;
inline constexpr uint8_t kCapsLockDown = 0x40;
// Bits of 0040:0096.
inline constexpr uint8_t kRightCtrlDown = 0x04;
inline constexpr uint8_t kRightAltDown = 0x08;
inline constexpr uint8_t kEnhancedKeyboard = 0x10;

// What the keyboard interrupt does with a press.
struct Action {
  std::optional<uint16_t> word;  // the word it stores in the buffer
  uint8_t toggles = 0;        // the bits of 0040:0017 it switches, before that
  bool ctrl_break = false;    // Ctrl-Break: vector 1Bh's routine, then 0000h
  bool print_screen = false;  // PrtSc: INT 05h, and no word
  friend bool operator==(const Action&, const Action&) = default;
};

// The keyboard interrupt's reading of press with the shift flags of
// 0040:0017 as they are while it is held (the shift keys' bits set from
// its held keys, the locks as they stand): the enhanced keyboard's word of
// the key in the state that counts (Alt before Ctrl before Shift; Caps
// Lock swaps the letters' case, Num Lock the keypad's digits and cursor
// keys, and Shift reverses both), or none where the PC has no word for
// the combination. The lock keys and Ins switch their flag, Ctrl with
// Scroll Lock or Break is Ctrl-Break, and PrtSc without Ctrl or Alt (Shift
// may be held, as the 84-key keyboard needed it) prints the screen.
//
// The words of combinations the 84-key keyboard lacked that would read
// like one of its words (Alt with Backspace, Enter and punctuation, the
// keypad's 5 without Num Lock, ...) are stored with F0h in the low byte,
// the grey cursor keys with E0h in the low byte, the keypad's / and Enter
// with E0h in the high byte.
Action Interpret(const KeyPress& press, uint8_t shift_flags);

// INT 16h AH=10h and AH=11h: the word as stored, F0h in the low byte read
// as 00h (but for the character F0h itself, typed with Alt on the keypad).
uint16_t ExtendedWord(uint16_t stored);
// INT 16h AH=00h and AH=01h, as the 84-key keyboard's BIOS gave them: E0h
// in the low byte read as 00h, the keypad's / and Enter with their main
// keys' scan codes, and none for the words the 84-key keyboard had no key
// for (scan codes above 84h, and those stored with F0h), which these
// functions take out of the buffer.
std::optional<uint16_t> StandardWord(uint16_t stored);

}  // namespace pc::keyboard

#endif  // PC_KEYBOARD_BIOS_H_
