#include "panel/keyboard.h"

#include "pc/memory.h"

namespace panel {
namespace {

constexpr uint8_t KEYBOARD_INT = 0x16;
constexpr uint8_t DOS_INT = 0x21;
constexpr uint16_t PORT_TIMER_DATA = 0x42;
constexpr uint16_t PORT_TIMER_MODE = 0x43;
constexpr uint16_t PORT_SPEAKER = 0x61;
constexpr int TONE_DELAY = 2000;

uint8_t dos_console_byte(pc::Machine& machine) {
  pc::Regs r;
  r.ax = 0x0800;
  machine.Int(DOS_INT, r);
  return r.al();
}

// The tone lasts as long as this count takes; the volatile store keeps the
// loop from being optimised away.
void tone_delay() {
  volatile int count = 0;
  while (count < TONE_DELAY) count = count + 1;
}

}  // namespace

uint16_t bios_read_key(pc::Machine& machine) {
  pc::Regs r;
  r.ax = 0x0000;
  machine.Int(KEYBOARD_INT, r);
  return r.ax;
}

bool bios_key_waiting(pc::Machine& machine, uint16_t* key) {
  pc::Regs r;
  r.ax = 0x0100;
  machine.Int(KEYBOARD_INT, r);
  if (r.zf) return false;
  *key = r.ax;
  return true;
}

uint16_t dos_read_key(pc::Machine& machine) {
  uint8_t c = dos_console_byte(machine);
  // F2 comes from DOS as 00h and then 3Ch, giving 3C00h. Stopping after the first read would leave
  // 3Ch to be taken for a character.
  if (c != 0) return c;
  return static_cast<uint16_t>(dos_console_byte(machine) << 8);
}

uint8_t keyboard_flags(pc::Machine& machine) {
  return machine.Peek(pc::kKeyboardFlags);
}

void set_keyboard_flags(pc::Machine& machine, uint8_t flags) {
  machine.Poke(pc::kKeyboardFlags, flags);
}

void beep(pc::Machine& machine) {
  uint8_t model = machine.Peek(pc::kModelByte);
  if (model == 0xE0 || model == 0x3A || model == 0xE1) {
    pc::Regs on;
    on.ax = 0x0300;
    on.cx = 1000;
    machine.Int(KEYBOARD_INT, on);
    tone_delay();
    pc::Regs off;
    off.ax = 0x0400;
    machine.Int(KEYBOARD_INT, off);
    return;
  }
  // Sets timer channel 2 to a square wave with divisor 0400h, written low
  // byte first.
  machine.Out(PORT_TIMER_MODE, 0xB6);
  machine.Out(PORT_TIMER_DATA, 0x00);
  machine.Out(PORT_TIMER_DATA, 0x04);
  // Read before the bits are set, so that the last write can put the port back as it was.
  uint8_t gate = machine.In(PORT_SPEAKER);
  // Bit 0 gates timer channel 2, bit 1 lets its output reach the speaker.
  machine.Out(PORT_SPEAKER, gate | 0x03);
  tone_delay();
  machine.Out(PORT_SPEAKER, gate);
}

}  // namespace panel
