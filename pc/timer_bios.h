#ifndef PC_TIMER_BIOS_H_
#define PC_TIMER_BIOS_H_

#include <chrono>
#include <cstdint>

#include "pc/regs.h"

namespace pc {

// The timer's rate. The timer counts 1193182 times a second, and the BIOS's
// count goes up by one tick every 65536 counts, which is about 18.2 ticks a
// second.
inline constexpr uint64_t kTimerCountsPerSecond = 1193182;
inline constexpr uint64_t kTimerCountsPerTick = 65536;
// The number of ticks in a day, as the PC BIOS counts them from midnight
// (1800B0h).
inline constexpr uint32_t kTicksPerDay = 0x1800B0;

// Returns the number of ticks in the given number of seconds, rounded up:
// the smallest count that lasts at least that long.
constexpr uint32_t TicksInSeconds(int seconds) {
  return static_cast<uint32_t>(
      (static_cast<uint64_t>(seconds) * kTimerCountsPerSecond +
       kTimerCountsPerTick - 1) /
      kTimerCountsPerTick);
}

// Returns the number of ticks from start to now, where both are counts read
// with INT 1Ah AH=00h less than a day apart. The result allows for the count
// starting again from 0 at midnight.
constexpr uint32_t TicksBetween(uint32_t start, uint32_t now) {
  return (now + kTicksPerDay - start) % kTicksPerDay;
}

// The BIOS's clock, which serves INT 1Ah AH=00h (read the system timer).
// The count is the number of timer ticks (1193182 / 65536, about 18.2 a
// second) since the machine started. It is kept the way the BIOS keeps its
// count since midnight: after kTicksPerDay ticks it starts again from 0, and
// the first read after that returns AL = 1 (otherwise AL = 0). The count is
// returned in CX:DX, with the high word in CX.
class TimerBios {
 public:
  using Clock = std::chrono::steady_clock;

  // Starts the count from 0 at now.
  void Start(Clock::time_point now);
  // Serves INT 1Ah at now. Functions other than AH=00h change nothing.
  void Int1A(Regs& r, Clock::time_point now);

  // Returns the number of ticks in duration, rounded down.
  static uint64_t TicksIn(Clock::duration duration);

 private:
  Clock::time_point start_{};
  uint64_t days_reported_ = 0;
};

}  // namespace pc

#endif  // PC_TIMER_BIOS_H_
