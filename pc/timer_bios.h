#ifndef PC_TIMER_BIOS_H_
#define PC_TIMER_BIOS_H_

#include <chrono>
#include <cstdint>

#include "pc/regs.h"

namespace pc {

// The BIOS's clock: INT 1Ah AH=00h, read the system timer. The count is of
// the timer's ticks (1193182 / 65536, about 18.2 a second) since the
// machine started, kept as the BIOS keeps its count since midnight: after
// kTicksPerDay it starts again from 0, and the first read after that
// returns AL = 1 (else 0). CX:DX is the count, high word in CX.
class TimerBios {
 public:
  using Clock = std::chrono::steady_clock;
  // The ticks in a day, as the PC BIOS counts them (1800B0h).
  static constexpr uint32_t kTicksPerDay = 0x1800B0;

  // The count starts from 0 at now.
  void Start(Clock::time_point now);
  // INT 1Ah at now. Functions other than AH=00h change nothing.
  void Int1A(Regs& r, Clock::time_point now);

  // The ticks in duration, rounded down.
  static uint64_t TicksIn(Clock::duration duration);

 private:
  Clock::time_point start_{};
  uint64_t days_reported_ = 0;
};

}  // namespace pc

#endif  // PC_TIMER_BIOS_H_
