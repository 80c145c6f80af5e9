// The BIOS clock and wait: INT 1Ah AH=00h counts the timer's ticks on the
// front end's clock, as the BIOS counts them from midnight, and INT 15h
// AH=86h idles the front end for the time asked.
#include "pc/timer_bios.h"

#include <gtest/gtest.h>

#include <chrono>

#include "pc/machine.h"
#include "pc/testing/headless.h"
#include "pc/testing/mem_file_system.h"

namespace pc {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

uint32_t Ticks(const Regs& r) {
  return (static_cast<uint32_t>(r.cx) << 16) | r.dx;
}

TEST(TimerBiosTest, TicksAreCountedFromTheStartAndStartAgainEachDay) {
  TimerBios timer;
  const TimerBios::Clock::time_point start{seconds(1000)};
  timer.Start(start);
  struct Case {
    TimerBios::Clock::duration after;
    uint32_t ticks;
    uint8_t al;  // 1 at the first read after the count started again
  };
  const Case cases[] = {
      {milliseconds(0), 0, 0},
      {milliseconds(54), 0, 0},  // a tick is 54.9 ms
      {milliseconds(55), 1, 0},
      {seconds(1), 18, 0},
      {seconds(10), 182, 0},
      {seconds(3600), 65543, 0},
      // 1800B0h ticks make the BIOS's day of 24 hours.
      {seconds(86399), kTicksPerDay - 16, 0},
      {seconds(86400), 2, 1},
      {seconds(86401), 20, 0},
      {seconds(2 * 86400), 5, 1},
  };
  for (const Case& c : cases) {
    Regs r;
    r.set_ah(0x00);
    timer.Int1A(r, start + c.after);
    EXPECT_EQ(Ticks(r), c.ticks) << c.after.count();
    EXPECT_EQ(r.al(), c.al) << c.after.count();
  }
}

TEST(TimerBiosTest, TheWaitIdlesTheFrontEndAndTheClockGoesOn) {
  HeadlessFrontEnd keys;
  MemFileSystem files;
  Machine machine(MachineConfig{}, keys, files);
  Regs wait;
  wait.set_ah(0x86);
  wait.cx = 0x000F;  // 0F4240h: one second
  wait.dx = 0x4240;
  wait.cf = true;
  machine.Int(0x15, wait);
  EXPECT_FALSE(wait.cf);
  EXPECT_EQ(keys.idled(), seconds(1));
  Regs clock;
  clock.set_ah(0x00);
  machine.Int(0x1A, clock);
  EXPECT_EQ(Ticks(clock), 18u);
  // A key of the script arrives during the wait.
  keys.Key(0x1E61);
  machine.Int(0x15, wait);
  EXPECT_EQ(machine.keys_waiting(), 1u);
  // The other functions of INT 15h are not supported.
  Regs other;
  other.set_ah(0x88);
  machine.Int(0x15, other);
  EXPECT_TRUE(other.cf);
  EXPECT_EQ(other.ah(), 0x86);
}

// A program's deadline in ticks lasts at least the given seconds, and the
// count of ticks waited carries on past midnight.
TEST(TimerBiosTest, TicksInSecondsRoundUpAndTicksBetweenGoOverMidnight) {
  EXPECT_EQ(TicksInSeconds(0), 0u);
  EXPECT_EQ(TicksInSeconds(1), 19u);    // 18.2 ticks
  EXPECT_EQ(TicksInSeconds(10), 183u);  // 182.06 ticks
  EXPECT_EQ(TicksInSeconds(3600), 65544u);
  EXPECT_EQ(TicksBetween(100, 100), 0u);
  EXPECT_EQ(TicksBetween(100, 283), 183u);
  EXPECT_EQ(TicksBetween(kTicksPerDay - 5, 3), 8u);
}

}  // namespace
}  // namespace pc
