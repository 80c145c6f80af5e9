#include <gtest/gtest.h>

#include <vector>

#include "pc/assert.h"
#include "pc/keyboard_buffer.h"
#include "pc/keys.h"
#include "pc/machine.h"
#include "pc/run.h"
#include "pc/testing/headless.h"
#include "pc/testing/service_rig.h"

namespace pc {
namespace {

class MachineTest : public ::testing::Test, public testing::ServiceRig {
 protected:
  explicit MachineTest(MachineConfig config = {}) : ServiceRig(config) {}

  uint8_t DosInput() {
    Regs r;
    r.ax = 0x0800;
    machine_.Int(0x21, r);
    return r.al();
  }
};

TEST_F(MachineTest, PeekLeavesKeyAndReadTakesIt) {
  machine_.PressKey(0x1E61);
  Regs first = Int16(0x0100);
  Regs second = Int16(0x0100);
  EXPECT_FALSE(first.zf);
  EXPECT_EQ(first.ax, 0x1E61);
  EXPECT_FALSE(second.zf);
  EXPECT_EQ(second.ax, 0x1E61);
  EXPECT_EQ(Int16(0x0000).ax, 0x1E61);
  Regs empty = Int16(0x0100);
  EXPECT_TRUE(empty.zf);
  EXPECT_EQ(empty.ax, 0x0100);  // AX untouched without a key
}

TEST_F(MachineTest, ReadWaitsForScriptedKeysInOrder) {
  keys_.Type("aB1").Key(key::F(10));
  EXPECT_EQ(Int16(0x0000).ax, 0x1E61);
  EXPECT_EQ(Int16(0x0000).ax, 0x3042);
  EXPECT_EQ(Int16(0x0000).ax, 0x0231);
  EXPECT_EQ(Int16(0x0000).ax, 0x4400);
  EXPECT_TRUE(keys_.script_done());
}

TEST_F(MachineTest, OneEmptyPollIsALookTwoAreAWait) {
  keys_.Key(0x1C0D);
  EXPECT_TRUE(Int16(0x0100).zf);   // a look: the script is not touched
  EXPECT_FALSE(Int16(0x0100).zf);  // a second poll: the next key arrives
  EXPECT_EQ(Int16(0x0000).ax, 0x1C0D);
}

TEST_F(MachineTest, BufferHoldsFifteenKeys) {
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(machine_.PressKey(0x3920));
  EXPECT_FALSE(machine_.PressKey(0x3920));
  EXPECT_EQ(machine_.keys_waiting(), 15u);
}

TEST_F(MachineTest, InsTogglesInsertFlagBeforeItsKeyIsRead) {
  keys_.Ins().Caps(true).Type("x").Ins();
  EXPECT_EQ(Int16(0x0000).ax, 0x5200);
  EXPECT_EQ(machine_.Peek(kKeyboardFlags) & kInsertBit, kInsertBit);
  EXPECT_EQ(Int16(0x0000).ax, 0x2D78);
  EXPECT_EQ(machine_.Peek(kKeyboardFlags) & kCapsLockBit, kCapsLockBit);
  EXPECT_EQ(Int16(0x0200).al(), kInsertBit | kCapsLockBit);
  EXPECT_EQ(Int16(0x0000).ax, 0x5200);
  EXPECT_EQ(machine_.Peek(kKeyboardFlags) & kInsertBit, 0);
}

TEST_F(MachineTest, DosConsoleInputGivesExtendedKeysAsTwoBytes) {
  keys_.Type("q").Key(key::F(1)).Key(key::kNull).Key(key::kEnter);
  EXPECT_EQ(DosInput(), 'q');
  EXPECT_EQ(DosInput(), 0x00);
  EXPECT_EQ(DosInput(), 0x3B);
  EXPECT_EQ(DosInput(), 0x00);
  EXPECT_EQ(DosInput(), 0x00);
  EXPECT_EQ(DosInput(), 0x0D);
}

TEST_F(MachineTest, UsedUpScriptSwitchesTheMachineOff) {
  keys_.Type("a");
  int reads = 0;
  RunResult result = RunProgram(machine_, [&](Machine& m) {
    for (;;) {
      Regs r;
      m.Int(0x16, r);
      ++reads;
    }
    return 0;
  });
  EXPECT_FALSE(result.completed);
  EXPECT_EQ(result.status, HeadlessFrontEnd::kScriptEnded);
  EXPECT_EQ(reads, 1);
}

TEST_F(MachineTest, PollingLoopAlsoStopsWhenScriptIsUsedUp) {
  RunResult result = RunProgram(machine_, [](Machine& m) {
    Regs r;
    do {
      r.ax = 0x0100;
      m.Int(0x16, r);
    } while (r.zf);
    return 7;
  });
  EXPECT_FALSE(result.completed);
}

TEST_F(MachineTest, ProgramThatReturnsReportsItsStatus) {
  RunResult result = RunProgram(machine_, [](Machine&) { return 3; });
  EXPECT_TRUE(result.completed);
  EXPECT_EQ(result.status, 3);
}

// The customizer's tone: timer channel 2 through the gate, on and off once.
TEST_F(MachineTest, TimerToneIsOneBeepAndRestoresPort) {
  uint8_t before = machine_.In(0x61);
  machine_.Out(0x43, 0xB6);
  machine_.Out(0x42, 0x00);
  machine_.Out(0x42, 0x04);
  uint8_t v = machine_.In(0x61);
  machine_.Out(0x61, v | 0x03);
  machine_.Out(0x61, v);
  EXPECT_EQ(machine_.beeps(), 1);
  EXPECT_EQ(machine_.port61(), before);
}

// The setup program's tone: the speaker bit toggled by hand 192 times.
TEST_F(MachineTest, ToggledSpeakerIsOneBeepPerTone) {
  for (int tone = 0; tone < 2; ++tone) {
    uint8_t kept = machine_.In(0x61);
    for (int i = 0; i < 192; ++i) {
      machine_.Out(0x61, kept & ~0x03);
      machine_.Out(0x61, (kept & ~0x03) | 0x02);
    }
    machine_.Out(0x61, kept);
    Int16(0x0200);  // the program goes on with something else
  }
  EXPECT_EQ(machine_.beeps(), 2);
  EXPECT_EQ(keys_.beeps(), 2);
}

TEST_F(MachineTest, RetraceBitToggles) {
  uint8_t a = machine_.In(0x3DA) & 1;
  uint8_t b = machine_.In(0x3DA) & 1;
  EXPECT_NE(a, b);
  EXPECT_EQ(machine_.crt_status_reads(), 2);
}

TEST_F(MachineTest, CtrlBreakCallsVectorAndQueuesNullKey) {
  EXPECT_TRUE(machine_.BreakVectorIsDefault());
  int calls = 0;
  FarPtr handler = machine_.InstallRoutine([&] { ++calls; });
  machine_.Cli();
  machine_.PokeWord(VectorAddress(0x1B), handler.offset);
  machine_.PokeWord(FarPtr{0x6E, 0}, handler.segment);
  machine_.Sti();
  EXPECT_FALSE(machine_.BreakVectorIsDefault());
  keys_.CtrlBreak();
  EXPECT_EQ(Int16(0x0000).ax, 0x0000);
  EXPECT_EQ(calls, 1);
}

TEST_F(MachineTest, MemoryHoldsModelByteAndVectors) {
  EXPECT_EQ(machine_.Peek(kModelByte), 0xFC);
  EXPECT_EQ(machine_.PeekWord(FarPtr{0x6C, 0}), 0xFF53);
  EXPECT_EQ(machine_.PeekWord(FarPtr{0x6E, 0}), 0xF000);
  EXPECT_EQ(machine_.Peek(kDummyIret), 0xCF);
}

class Class3MachineTest : public MachineTest {
 protected:
  Class3MachineTest() : MachineTest(Config()) {}
  static MachineConfig Config() {
    MachineConfig c;
    c.model_byte = 0x3A;
    return c;
  }
};

TEST_F(Class3MachineTest, BuzzerCountsOneBeep) {
  Regs on;
  on.ax = 0x0300;
  on.cx = 1000;
  machine_.Int(0x16, on);
  Int16(0x0400);
  EXPECT_EQ(machine_.beeps(), 1);
}

// Calls of the functions that the machine does not provide are recorded
// with their AX and change nothing. The probes that the machine answers by
// leaving the registers as they were (no enhanced adapter, no multitasking
// host) are served, so they are not recorded.
TEST_F(MachineTest, UnprovidedFunctionsAreNotedAndChangeNothing) {
  keys_.AllowUnhandledServices();
  struct Call {
    uint8_t interrupt;
    uint16_t ax;
    uint16_t bx;
  };
  // Returns the registers as the call leaves them, with CX set to 1234h
  // before the call.
  const auto call = [this](const Call& c) {
    Regs r;
    r.ax = c.ax;
    r.bx = c.bx;
    r.cx = 0x1234;
    machine_.Int(c.interrupt, r);
    return r;
  };
  const Call probes[] = {{0x10, 0x1130, 0},
                         {0x10, 0x1200, 0x0010},
                         {0x10, 0xFE00, 0},
                         {0x16, 0x0200, 0}};
  for (const Call& c : probes) call(c);
  EXPECT_EQ(machine_.unhandled_call_count(), 0);

  const Call unprovided[] = {{0x10, 0x1A00, 0},
                             {0x10, 0x1110, 0},
                             {0x10, 0x1200, 0x0020},
                             {0x16, 0x0500, 0},
                             {0x21, 0x3000, 0}};
  for (const Call& c : unprovided) {
    const Regs r = call(c);
    EXPECT_EQ(r.ax, c.ax) << std::hex << c.ax;
    EXPECT_EQ(r.bx, c.bx) << std::hex << c.ax;
    EXPECT_EQ(r.cx, 0x1234) << std::hex << c.ax;
  }
  using Noted = Machine::UnhandledCall;
  EXPECT_EQ(machine_.unhandled_calls(), (std::vector<Noted>{{0x10, 0x1A00},
                                                            {0x10, 0x1110},
                                                            {0x10, 0x1200},
                                                            {0x16, 0x0500},
                                                            {0x21, 0x3000}}));
  EXPECT_EQ(machine_.unhandled_call_count(), 5);

  // Only the first ones are kept, all are counted, and a reset forgets
  // them.
  for (size_t i = 0; i < Machine::kUnhandledCallsKept; ++i) Int16(0x0500);
  EXPECT_EQ(machine_.unhandled_calls().size(), Machine::kUnhandledCallsKept);
  EXPECT_EQ(machine_.unhandled_call_count(),
            static_cast<long>(5 + Machine::kUnhandledCallsKept));
  machine_.Reset();
  EXPECT_TRUE(machine_.unhandled_calls().empty());
  EXPECT_EQ(machine_.unhandled_call_count(), 0);
}

// A headless run stops at the first call of a function that the machine
// does not provide, so that no test passes with a program that relies on
// such a function.
TEST_F(MachineTest, AHeadlessRunStopsAtAnUnprovidedFunction) {
  bool went_on = false;
  RunResult run = RunProgram(machine_, [&](Machine& m) {
    Regs r;
    r.ax = 0x1A00;
    m.Int(0x10, r);
    went_on = true;
    return 0;
  });
  EXPECT_FALSE(run.completed);
  EXPECT_FALSE(went_on);
  EXPECT_EQ(run.status, HeadlessFrontEnd::kUnhandledService);
  EXPECT_EQ(run.reason, "INT 10h AX=1A00h is not provided by the machine");
}

TEST(KeyboardBufferDeathTest, TakingAKeyNeedsOneWaiting) {
  if (!kAssertions) GTEST_SKIP() << "built without assertions";
  Memory memory;
  KeyboardBuffer buffer(memory);
  buffer.Clear();
  EXPECT_DEATH(buffer.front(), "assertion failed: !empty\\(\\)");
  EXPECT_DEATH(buffer.Pop(), "assertion failed: !empty\\(\\)");
}

}  // namespace
}  // namespace pc
