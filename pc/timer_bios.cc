/*
 * Works out the tick count at each read from the time since Start, so nothing has to run between
 * reads.
 */
#include "pc/timer_bios.h"

namespace pc {

void TimerBios::Start(Clock::time_point now) {
  start_ = now;
  days_reported_ = 0;
}

uint64_t TimerBios::TicksIn(Clock::duration duration) {
  const auto us =
      std::chrono::duration_cast<std::chrono::microseconds>(duration).count();
  if (us <= 0) return 0;
  // Whole seconds apart, so that the product never overflows.
  const uint64_t seconds = static_cast<uint64_t>(us) / 1000000u;
  const uint64_t rest = static_cast<uint64_t>(us) % 1000000u;
  // Counts are summed before the division to ticks: 55 ms is 65625 counts, so 1 tick.
  return (seconds * kTimerCountsPerSecond +
          rest * kTimerCountsPerSecond / 1000000u) /
         kTimerCountsPerTick;
}

void TimerBios::Int1A(Regs& r, Clock::time_point now) {
  if (r.ah() != 0x00) return;
  const uint64_t ticks = TicksIn(now - start_);
  const uint64_t days = ticks / kTicksPerDay;
  const uint32_t today = static_cast<uint32_t>(ticks % kTicksPerDay);
  // Several midnights between two reads still give AL = 1 just once, as the latest day is then
  // recorded.
  r.set_al(days > days_reported_ ? 1 : 0);
  days_reported_ = days;
  r.cx = static_cast<uint16_t>(today >> 16);
  r.dx = static_cast<uint16_t>(today & 0xFFFF);
}

}  // namespace pc
