/*
 * Takes a lock on a whole file by trying again until it succeeds, fails for good, is given up or
 * runs out of time. lock_whole drives the loop: after a refusal because of another program, it
 * announces the wait once, looks at the keys, compares the BIOS ticks with the limit, and then
 * pauses. At least one try is made, however short the wait.
 */
#include "customizer/lock_wait.h"

#include "panel/keyboard.h"
#include "pc/keys.h"
#include "pc/timer_bios.h"

namespace customizer {
namespace {

constexpr uint8_t WAIT_INT = 0x15;
constexpr uint8_t TIMER_INT = 0x1A;
constexpr uint16_t CTRL_C = 0x2E03;

}  // namespace

uint32_t LockWait::ticks() {
  pc::Regs r;
  r.ax = 0x0000;
  machine_.Int(TIMER_INT, r);
  return (static_cast<uint32_t>(r.cx) << 16) | r.dx;
}

bool LockWait::given_up_by_key() {
  uint16_t key;
  // Reads until the buffer is empty, so a give-up key is found behind other keys; keys typed after
  // it stay unread.
  while (panel::bios_key_waiting(machine_, &key)) {
    key = panel::bios_read_key(machine_);
    if (key == pc::key::F(10) || key == pc::key::kNull || key == CTRL_C) {
      return true;
    }
  }
  return false;
}

LockResult LockWait::lock_whole(int handle) {
  pc::Dos& dos = machine_.dos();
  const uint32_t wait = pc::TicksInSeconds(seconds_);
  const uint32_t start = ticks();
  bool told = false;
  for (;;) {
    pc::FileError error = pc::FileError::kNone;
    if (dos.Lock(handle, 0, pc::Dos::kWholeFile, &error))
      return LockResult::LOCKED;
    if (error == pc::FileError::kOperation) return LockResult::NO_LOCKS;
    if (error != pc::FileError::kInUse) return LockResult::FAILED;
    if (keys_ && !told) {
      told = true;
      if (waiting_) waiting_();
    }
    if (keys_ && given_up_by_key()) return LockResult::GAVE_UP;
    // A wait is far shorter than a day.
    const uint32_t waited = pc::TicksBetween(start, ticks());
    if (waited >= wait) return LockResult::TIMED_OUT;
    pc::Regs r;
    r.ax = 0x8600;
    // 50 ms is 50000 microseconds, C350h, so CX is 0 and DX is C350h.
    const uint32_t us = LOCK_RETRY_MS * 1000;
    r.cx = static_cast<uint16_t>(us >> 16);
    r.dx = static_cast<uint16_t>(us & 0xFFFF);
    machine_.Int(WAIT_INT, r);
  }
}

}  // namespace customizer
