#ifndef PANEL_KEYBOARD_H_
#define PANEL_KEYBOARD_H_

#include <cstdint>

#include "pc/machine.h"

namespace panel {

// Key words: the character code in the low byte, the scan code in the high
// byte; an extended key has character code 0.

// INT 16h AH=00h: waits for a key and returns the BIOS's word.
uint16_t bios_read_key(pc::Machine& machine);

// INT 16h AH=01h: true when a key is waiting, with its word in *key (the
// key stays in the buffer); false when none is.
bool bios_key_waiting(pc::Machine& machine, uint16_t* key);

// INT 21h AH=08h: a character comes as AL with AH 0; a 00h byte is followed
// by a second read, giving AL 0 and AH that byte.
uint16_t dos_read_key(pc::Machine& machine);

// The BIOS keyboard flags byte at 0040:0017 (bit 7 insert, bit 6 Caps Lock).
inline constexpr uint8_t INSERT_FLAG = pc::kInsertBit;
inline constexpr uint8_t CAPS_LOCK_FLAG = pc::kCapsLockBit;
uint8_t keyboard_flags(pc::Machine& machine);
void set_keyboard_flags(pc::Machine& machine, uint8_t flags);

// A short tone: the class-3 machine's buzzer through INT 16h, otherwise
// timer channel 2 through the speaker gate.
void beep(pc::Machine& machine);

}  // namespace panel

#endif  // PANEL_KEYBOARD_H_
