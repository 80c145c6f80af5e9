#ifndef CONSOLE_BIOS_H_
#define CONSOLE_BIOS_H_

#include <cstdint>

#include "pc/machine.h"

namespace console {

// setup's console services: each operation is one PC BIOS call or one short
// hardware sequence on the emulated machine. Rows and columns count from 0
// here; integers are 16-bit and take the low byte where the BIOS register is
// 8 bits wide. The services hold no state of the screen or keyboard; the
// object only remembers the machine and where its do-nothing interrupt
// handler was installed.
class Bios {
 public:
  // Installs NullInterrupt as a native routine of the machine, so that an
  // interrupt vector can point at it (NullInterruptSegment/Offset).
  explicit Bios(pc::Machine& machine);
  Bios(const Bios&) = delete;
  Bios& operator=(const Bios&) = delete;

  // INT 10h AH=0Fh: the current video mode, 0..255 (AL, high byte 0).
  int16_t BiosGetMode();
  // INT 10h AH=00h, AL = mode: the BIOS also clears the screen and homes the
  // cursor (unless bit 7 of the mode is set).
  void BiosSetMode(int16_t mode);
  // INT 10h AH=03h, BH = page: row := DH, col := DL, top := CH, bottom := CL,
  // each stored as a full 16-bit value 0..255.
  void BiosGetCursor(int16_t page, int16_t& row, int16_t& col, int16_t& top,
                     int16_t& bottom);
  // INT 10h AH=02h: DH = row, DL = col, BH = page.
  void BiosSetCursor(int16_t row, int16_t col, int16_t page);
  // INT 10h AH=08h, BH = page: the character and attribute at the cursor.
  void BiosReadCell(int16_t page, uint8_t& character, uint8_t& attribute);
  // INT 10h AH=0Ah, BH = page, CX = count, AL = character: the character is
  // written count times from the cursor on; the cells keep their attributes
  // and the cursor does not move.
  void BiosWriteChars(int16_t page, int16_t count, uint8_t character);
  // INT 16h AH=00h: waits for a key and takes it: character := AL,
  // scan code := AH.
  void BiosReadKey(uint8_t& character, uint8_t& scanCode);
  // INT 16h AH=01h: true when a key is waiting, with key := AX (character in
  // the low byte, scan code in the high byte); the key stays in the buffer.
  // When none is waiting: false, and key is not written.
  bool BiosKeyWaiting(uint16_t& key);
  // INT 1Ah AH=00h: the BIOS's tick count (about 18.2 a second) since
  // midnight, CX:DX.
  uint32_t BiosTimerTicks();
  // INT 15h AH=86h: waits CX:DX microseconds (keys typed meanwhile come
  // into the buffer).
  void BiosWait(uint32_t microseconds);
  // Drives the speaker through port 61h: 192 periods of a square wave whose
  // half-period is a busy-wait of 72 counts; port 61h ends as it was.
  void SpeakerBeep();

  // The do-nothing interrupt handler: returns at once, changes nothing.
  static void NullInterrupt();
  // The address of NullInterrupt as installed on this machine.
  uint16_t NullInterruptOffset() const { return nullInterrupt_.offset; }
  uint16_t NullInterruptSegment() const { return nullInterrupt_.segment; }

  pc::Machine& machine() { return machine_; }

 private:
  pc::Machine& machine_;
  pc::FarPtr nullInterrupt_;
};

}  // namespace console

#endif  // CONSOLE_BIOS_H_
