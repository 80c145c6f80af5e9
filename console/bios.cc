/*
 * Turns the console services into software interrupts: a method fills a fresh register set,
 * selects the BIOS function in AH, calls the machine and unpacks the result registers. The cursor,
 * the screen and the key buffer live in the machine, so BiosReadCell and BiosWriteChars act
 * wherever the cursor was last put. SpeakerBeep differs: it writes a port and times itself with
 * busy loops.
 */
#include "console/bios.h"

namespace console {
namespace {

constexpr uint16_t kSpeakerPort = 0x61;
constexpr uint8_t kTimerGate = 0x01;
constexpr uint8_t kSpeakerData = 0x02;
constexpr int kBeepPeriods = 192;
constexpr int kHalfPeriodCounts = 72;

// Values outside 0..255 wrap rather than being refused: 0x0103 becomes 0x03 and -1 becomes 0xFF.
uint8_t Low(int16_t v) { return static_cast<uint8_t>(v & 0xFF); }

// Waits for a number of counts in a busy loop. The volatile store keeps the
// compiler from removing the loop.
void BusyWait(int counts) {
  volatile int sink = 0;
  for (int i = 0; i < counts; ++i) sink = i;
  (void)sink;
}

}  // namespace

Bios::Bios(pc::Machine& machine)
    : machine_(machine),
      nullInterrupt_(machine.InstallRoutine(&Bios::NullInterrupt)) {}

void Bios::NullInterrupt() {}

int16_t Bios::BiosGetMode() {
  pc::Regs r;
  r.set_ah(0x0F);
  machine_.Int(0x10, r);
  return r.al();
}

void Bios::BiosSetMode(int16_t mode) {
  pc::Regs r;
  r.set_ah(0x00);
  r.set_al(Low(mode));
  machine_.Int(0x10, r);
}

void Bios::BiosGetCursor(int16_t page, int16_t& row, int16_t& col, int16_t& top,
                         int16_t& bottom) {
  pc::Regs r;
  r.set_ah(0x03);
  r.set_bh(Low(page));
  machine_.Int(0x10, r);
  row = r.dh();
  col = r.dl();
  top = r.ch();
  bottom = r.cl();
}

void Bios::BiosSetCursor(int16_t row, int16_t col, int16_t page) {
  pc::Regs r;
  r.set_ah(0x02);
  r.set_dh(Low(row));
  r.set_dl(Low(col));
  r.set_bh(Low(page));
  machine_.Int(0x10, r);
}

void Bios::BiosReadCell(int16_t page, uint8_t& character, uint8_t& attribute) {
  pc::Regs r;
  r.set_ah(0x08);
  r.set_bh(Low(page));
  machine_.Int(0x10, r);
  character = r.al();
  attribute = r.ah();
}

void Bios::BiosWriteChars(int16_t page, int16_t count, uint8_t character) {
  pc::Regs r;
  r.set_ah(0x0A);
  r.set_al(character);
  r.set_bh(Low(page));
  r.cx = static_cast<uint16_t>(count);
  machine_.Int(0x10, r);
}

void Bios::BiosReadKey(uint8_t& character, uint8_t& scanCode) {
  pc::Regs r;
  r.set_ah(0x00);
  machine_.Int(0x16, r);
  character = r.al();
  scanCode = r.ah();
}

bool Bios::BiosKeyWaiting(uint16_t& key) {
  pc::Regs r;
  r.set_ah(0x01);
  machine_.Int(0x16, r);
  // The zero flag means an empty buffer. It is tested first because AX then holds no key.
  if (r.zf) return false;
  key = r.ax;
  return true;
}

uint32_t Bios::BiosTimerTicks() {
  pc::Regs r;
  r.set_ah(0x00);
  machine_.Int(0x1A, r);
  // CX is the high word: CX = 1 and DX = 2 give 65538. Widening before the shift keeps the
  // arithmetic unsigned.
  return (static_cast<uint32_t>(r.cx) << 16) | r.dx;
}

void Bios::BiosWait(uint32_t microseconds) {
  pc::Regs r;
  r.set_ah(0x86);
  r.cx = static_cast<uint16_t>(microseconds >> 16);
  r.dx = static_cast<uint16_t>(microseconds & 0xFFFF);
  machine_.Int(0x15, r);
}

void Bios::SpeakerBeep() {
  uint8_t kept = machine_.In(kSpeakerPort);
  // Clears bits 0 and 1 and keeps the other six, so 0x33 gives low 0x30 and high 0x32. The gate
  // bit is clear in both, and the data bit alone makes the wave.
  uint8_t low = kept & static_cast<uint8_t>(~(kTimerGate | kSpeakerData));
  uint8_t high = low | kSpeakerData;
  for (int i = 0; i < kBeepPeriods; ++i) {
    machine_.Out(kSpeakerPort, low);
    BusyWait(kHalfPeriodCounts);
    machine_.Out(kSpeakerPort, high);
    BusyWait(kHalfPeriodCounts);
  }
  // The loop ends on high, so without this write the data bit would stay set.
  machine_.Out(kSpeakerPort, kept);
}

}  // namespace console
