#ifndef CONSOLE_BIOS_H_
#define CONSOLE_BIOS_H_

#include <cstdint>

#include "pc/machine.h"

namespace console {

// The console services of setup. Each operation is one PC BIOS call or one
// short hardware sequence on the emulated machine. Rows and columns count
// from 0 here. Integers are 16-bit; where the BIOS register is 8 bits wide,
// only the low byte is used. The services hold no state of the screen or the
// keyboard: the object only remembers the machine and the address where its
// do-nothing interrupt handler was installed.
class Bios {
 public:
  // Installs NullInterrupt as a native routine of the machine, so that an
  // interrupt vector can point at it (NullInterruptSegment/Offset).
  explicit Bios(pc::Machine& machine);
  Bios(const Bios&) = delete;
  Bios& operator=(const Bios&) = delete;

  // INT 10h AH=0Fh: returns the current video mode, 0..255 (AL with a high
  // byte of 0).
  int16_t BiosGetMode();
  // INT 10h AH=00h, AL = mode: sets the video mode. The BIOS also clears the
  // screen and homes the cursor, unless bit 7 of the mode is set.
  void BiosSetMode(int16_t mode);
  // INT 10h AH=03h, BH = page: reads the cursor. Stores DH in row, DL in col,
  // CH in top and CL in bottom, each as a full 16-bit value 0..255.
  void BiosGetCursor(int16_t page, int16_t& row, int16_t& col, int16_t& top,
                     int16_t& bottom);
  // INT 10h AH=02h: moves the cursor, with DH = row, DL = col and BH = page.
  void BiosSetCursor(int16_t row, int16_t col, int16_t page);
  // INT 10h AH=08h, BH = page: reads the character and the attribute at the
  // cursor.
  void BiosReadCell(int16_t page, uint8_t& character, uint8_t& attribute);
  // INT 10h AH=0Ah, BH = page, CX = count, AL = character: writes the
  // character count times, starting at the cursor. The cells keep their
  // attributes, and the cursor does not move.
  void BiosWriteChars(int16_t page, int16_t count, uint8_t character);
  // INT 16h AH=00h: waits for a key and takes it from the buffer. Stores AL
  // in character and AH in scanCode.
  void BiosReadKey(uint8_t& character, uint8_t& scanCode);
  // INT 16h AH=01h: returns true when a key is waiting and stores AX in key
  // (the character in the low byte, the scan code in the high byte). The key
  // stays in the buffer. When no key is waiting, returns false and leaves key
  // unchanged.
  bool BiosKeyWaiting(uint16_t& key);
  // INT 1Ah AH=00h: returns the BIOS tick count since midnight (CX:DX). The
  // count grows by about 18.2 a second.
  uint32_t BiosTimerTicks();
  // INT 15h AH=86h: waits CX:DX microseconds. Keys typed during the wait go
  // into the buffer.
  void BiosWait(uint32_t microseconds);
  // Drives the speaker through port 61h for 192 periods of a square wave.
  // Each half-period is a busy-wait of 72 counts. Port 61h is left as it was.
  void SpeakerBeep();

  // An interrupt handler that does nothing: it returns at once and changes
  // nothing.
  static void NullInterrupt();
  // The address where NullInterrupt is installed on this machine.
  uint16_t NullInterruptOffset() const { return nullInterrupt_.offset; }
  uint16_t NullInterruptSegment() const { return nullInterrupt_.segment; }

  pc::Machine& machine() { return machine_; }

 private:
  pc::Machine& machine_;
  pc::FarPtr nullInterrupt_;
};

}  // namespace console

#endif  // CONSOLE_BIOS_H_
