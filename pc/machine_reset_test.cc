// A machine that is reset after a run is the same as a new machine: it has
// the same memory, BIOS state and devices, and the same run on it ends the
// same way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/keys.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/testing/headless.h"
#include "pc/testing/machine_state.h"
#include "pc/testing/mem_file_system.h"

namespace pc {
namespace {

using testing::Difference;
using testing::StateOf;

Regs Call(Machine& m, uint8_t n, uint16_t ax, uint16_t bx = 0, uint16_t cx = 0,
          uint16_t dx = 0) {
  Regs r;
  r.ax = ax;
  r.bx = bx;
  r.cx = cx;
  r.dx = dx;
  m.Int(n, r);
  return r;
}

// A run that leaves its marks everywhere: bytes across the address space
// and on the ROM's model byte, another video mode with text, a scroll and
// a shadow update, half an extended key for DOS console input, one empty
// poll, keys in the buffer, the speaker on, interrupts off, port 3DAh read,
// a routine on the Ctrl-Break vector, Caps Lock and Insert on, and a file
// left open.
void Scribble(Machine& m) {
  for (uint32_t a = 0; a < Memory::kSize; a += 0x1357) {
    m.Poke(
        FarPtr{static_cast<uint16_t>(a & 0xF), static_cast<uint16_t>(a >> 4)},
        0x5A);
  }
  m.Poke(kModelByte, 0x00);
  Call(m, 0x10, 0x0007);
  Call(m, 0x10, 0x0200, 0, 0, 0x0510);
  Call(m, 0x10, 0x0E41);
  Call(m, 0x10, 0x0601, 0x1E00, 0x0000, 0x184F);
  Regs shadow;
  shadow.ax = 0xFF00;
  shadow.es = 0x7000;
  shadow.cx = 80;
  m.Int(0x10, shadow);
  m.PressKey(key::F(1));
  Call(m, 0x21, 0x0800);  // 00h now, the scan code on the next call
  Call(m, 0x16, 0x0100);  // one empty poll
  m.PressKey(key::kEnter);
  m.Out(0x61, 0x33);
  m.Cli();
  for (int i = 0; i < 3; ++i) m.In(0x3DA);
  FarPtr routine = m.InstallRoutine([] {});
  m.PokeWord(VectorAddress(0x1B), routine.offset);
  m.PokeWord(FarPtr{0x6E, 0}, routine.segment);
  m.SetCapsLock(true);
  m.PressIns();
  int handle;
  FileError error;
  m.dos().Open("OPEN.TXT", OpenMode::kCreate, &handle, &error);
  m.dos().MountDrive(0, "floppy", &error);
  m.dos().SelectDrive(0);
}

// A run that shows what a reset may have missed: DOS console input (a
// left-over scan code would come first), one poll (a poll counted before
// would make it a wait that takes the script's key), a new routine's
// address, and Ctrl-Break (a routine left on the vector would run).
std::vector<int> Probe(Machine& m, const HeadlessFrontEnd& keys) {
  std::vector<int> seen;
  seen.push_back(Call(m, 0x21, 0x0800).al());
  seen.push_back(Call(m, 0x16, 0x0100).zf);
  seen.push_back(static_cast<int>(keys.steps_left()));
  seen.push_back(m.InstallRoutine([] {}).offset);
  m.CtrlBreak();
  seen.push_back(Call(m, 0x16, 0x0000).ax);
  seen.push_back(Call(m, 0x16, 0x0000).ax);
  seen.push_back(m.In(0x61));
  return seen;
}

MachineConfig Config(uint8_t model, uint8_t mode, uint8_t rows = 0,
                     bool shadow = false) {
  MachineConfig c;
  c.model_byte = model;
  c.start_mode = mode;
  c.adapter_rows = rows;
  c.shadow_host = shadow;
  return c;
}

struct ResetCase {
  const char* name;
  MachineConfig before;  // the machine's first run
  MachineConfig after;   // what it is reset to
};

TEST(MachineResetTest, AResetMachineIsANewOne) {
  const ResetCase cases[] = {
      {"same kind", Config(0xFC, 3), Config(0xFC, 3)},
      {"class 3 with a shadow host, then an AT", Config(0xE0, 8, 43, true),
       Config(0xFC, 3)},
      {"an AT, then mode 7 with 50 rows", Config(0xFC, 3), Config(0xFD, 7, 50)},
      {"an AT, then class 3", Config(0xFC, 2), Config(0x3A, 8, 0, true)},
  };
  for (const ResetCase& c : cases) {
    HeadlessFrontEnd fresh_keys, reused_keys;
    MemFileSystem fresh_files, reused_files;
    Machine reused(c.before, reused_keys, reused_files);
    Scribble(reused);
    reused.Reset(c.after);
    Machine fresh(c.after, fresh_keys, fresh_files);
    EXPECT_EQ(Difference(StateOf(reused), StateOf(fresh)), "") << c.name;
    EXPECT_EQ(reused.memory().pages_written(), fresh.memory().pages_written())
        << c.name;
    EXPECT_EQ(reused_files.Get("OPEN.TXT"), MemFileSystem::Bytes{})
        << c.name << ": the open file was closed";

    for (HeadlessFrontEnd* keys : {&fresh_keys, &reused_keys}) {
      keys->Type("x").Key(key::kEsc).Key(key::kEnter);
    }
    EXPECT_EQ(Probe(reused, reused_keys), Probe(fresh, fresh_keys)) << c.name;
    EXPECT_EQ(Difference(StateOf(reused), StateOf(fresh)), "") << c.name;
  }
}

// Memory's bulk operations compared with the same bytes written one at a
// time.
TEST(MemoryTest, FillAndCopyStoreWhatSingleWritesWould) {
  struct Case {
    const char* name;
    bool fill;
    // count: the number of words (when from is 0) or four-byte patterns
    // (when from is 4) to fill, or the number of bytes to copy
    uint32_t to, from, count;
  } cases[] = {
      {"fill within a page", true, 0xB8000, 0, 2000},
      {"fill across pages", true, 0xB8FF0, 0, 40},
      {"fill past the end wraps", true, 0xFFFF0, 0, 20},
      {"one word", true, 0x400, 0, 1},
      {"none", true, 0x400, 0, 0},
      {"fill of four-byte patterns", true, 0, 4, 256},
      {"four-byte patterns past the end", true, 0xFFFF2, 4, 5},
      {"copy down, overlapping", false, 0xB8000, 0xB80A0, 3840},
      {"copy apart", false, 0x70000, 0xB8000, 4000},
      {"copy from past the end", false, 0x100, 0xFFFF8, 16},
  };
  for (const Case& c : cases) {
    Memory bulk, single;
    for (uint32_t a = 0; a < 0x100; ++a) {
      for (Memory* m : {&bulk, &single}) {
        m->Write(0xB8000 + a, static_cast<uint8_t>(a));
        m->Write(0xFFF00 + a, static_cast<uint8_t>(~a));
      }
    }
    if (c.fill && c.from == 4) {
      const uint8_t pattern[4] = {0x53, 0xFF, 0x00, 0xF0};
      bulk.Fill(c.to, pattern, 4, c.count);
      for (uint32_t i = 0; i < 4 * c.count; ++i) {
        single.Write(c.to + i, pattern[i % 4]);
      }
    } else if (c.fill) {
      bulk.FillWords(c.to, 0x1E41, c.count);
      for (uint32_t i = 0; i < c.count; ++i) {
        single.Write(c.to + 2 * i, 0x41);
        single.Write(c.to + 2 * i + 1, 0x1E);
      }
    } else {
      bulk.Copy(c.to, c.from, c.count);
      for (uint32_t i = 0; i < c.count; ++i) {
        single.Write(c.to + i, single.Read(c.from + i));
      }
    }
    for (uint32_t a = 0; a < Memory::kSize; ++a) {
      ASSERT_EQ(bulk.Read(a), single.Read(a)) << c.name << " at " << a;
    }
    EXPECT_EQ(bulk.pages_written(), single.pages_written()) << c.name;
    bulk.Clear();
    EXPECT_EQ(bulk.pages_written(), 0) << c.name;
    for (uint32_t a = 0; a < Memory::kSize; ++a) {
      ASSERT_EQ(bulk.Read(a), 0) << c.name << " cleared, at " << a;
    }
  }
}

}  // namespace
}  // namespace pc
