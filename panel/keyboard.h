#ifndef PANEL_KEYBOARD_H_
#define PANEL_KEYBOARD_H_

#include <cstdint>

#include "pc/machine.h"

namespace panel {

// A key word holds the character code in its low byte and the scan code in
// its high byte. An extended key has character code 0.

// Waits for a key through INT 16h AH=00h and returns the key word that the
// BIOS gives.
uint16_t bios_read_key(pc::Machine& machine);

// Checks through INT 16h AH=01h whether a key is waiting. When one is,
// stores its key word in *key and returns true; the key stays in the
// buffer. Returns false when no key is waiting.
bool bios_key_waiting(pc::Machine& machine, uint16_t* key);

// Reads a key through INT 21h AH=08h. A character is returned in the low
// byte (AL) with 0 in the high byte (AH). A 00h byte is followed by a
// second read, and the byte of that read is returned in AH with 0 in AL.
uint16_t dos_read_key(pc::Machine& machine);

// The BIOS keeps its keyboard flags byte at 0040:0017. Bit 7 is the insert
// state and bit 6 is Caps Lock. The two functions below read and write the
// byte.
inline constexpr uint8_t INSERT_FLAG = pc::kInsertBit;
inline constexpr uint8_t CAPS_LOCK_FLAG = pc::kCapsLockBit;
uint8_t keyboard_flags(pc::Machine& machine);
void set_keyboard_flags(pc::Machine& machine, uint8_t flags);

// Sounds a short tone. A class-3 machine sounds its buzzer through INT 16h;
// any other machine drives timer channel 2 through the speaker gate.
void beep(pc::Machine& machine);

}  // namespace panel

#endif  // PANEL_KEYBOARD_H_
