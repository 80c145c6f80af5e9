#include "pckeys/key_viewer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "pc/headless.h"
#include "pc/keys.h"
#include "pc/machine.h"
#include "pc/mem_file_system.h"
#include "pc/run.h"
#include "pc/testing/screen_rows.h"

namespace pckeys {
namespace {

class KeyViewerTest : public ::testing::Test {
 protected:
  pc::RunResult Run(uint8_t mode = 3) {
    pc::MachineConfig config;
    config.start_mode = mode;
    machine_ = std::make_unique<pc::Machine>(config, front_, files_);
    return pc::RunProgram(*machine_, RunKeyViewer);
  }
  std::string Row(int r) { return pc::testing::ScreenRow(*machine_, r); }

  pc::HeadlessFrontEnd front_;
  pc::MemFileSystem files_;
  std::unique_ptr<pc::Machine> machine_;
};

TEST_F(KeyViewerTest, ShowsEachKeyWithItsStatesAndEndsOnTwoEscapes) {
  front_.Type("a").Key(pc::key::F(1)).Ins().Caps(true).Key(0x4B34).CtrlBreak();
  front_.Key(pc::key::kEsc).Type("x").Key(pc::key::kEsc).Key(pc::key::kEsc);
  pc::RunResult r = Run();
  ASSERT_TRUE(r.completed) << r.reason;
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(Row(kTitleRow), " pckeys: the PC key words of the keys you press");
  EXPECT_EQ(Row(kHelpRow),
            " Esc twice in a row ends.  F12 is Ctrl-Break, F11 toggles Caps "
            "Lock.");
  EXPECT_EQ(Row(kKeypadHelpRow),
            " Shift-F11, Shift-F12 and Ctrl-Shift-F11 are the keypad's -, + "
            "and *.");
  EXPECT_EQ(Row(kHeaderRow),
            "   No.  Word   Name                        Insert  Caps Lock");
  const char* lines[] = {
      "     1  1E61h  a                           off     off",
      "     2  3B00h  F1                          off     off",
      "     3  5200h  Ins                         on      off",
      "     4  4B34h  Keypad 4                    on      on",
      "     5  0000h  Ctrl-Break (null key)       on      on",
      "     6  011Bh  Esc                         on      on",
      "     7  2D78h  x                           on      on",
      "     8  011Bh  Esc                         on      on",
      "     9  011Bh  Esc                         on      on",
  };
  for (int i = 0; i < 9; ++i) EXPECT_EQ(Row(kFirstKeyRow + i), lines[i]);
  EXPECT_EQ(Row(kStatusRow),
            " Insert on    Caps Lock on    Ctrl-Break routine calls: 1   "
            "Video mode 3");
  // The Ctrl-Break vector is back at the BIOS's own routine, the cursor
  // shape at the normal one.
  EXPECT_TRUE(machine_->BreakVectorIsDefault());
  EXPECT_EQ(machine_->video().cursor_shape(), 0x0607);
  EXPECT_EQ(machine_->CellAt(kTitleRow, 0).attribute, 0x1F);
}

TEST_F(KeyViewerTest, LogsEachKeyWordOnALine) {
  front_.Type("a")
      .Key(pc::key::kPadPlus)
      .CtrlBreak()
      .Key(pc::key::kEsc)
      .Key(pc::key::kEsc);
  std::FILE* log = std::tmpfile();
  ASSERT_NE(log, nullptr);
  machine_ = std::make_unique<pc::Machine>(pc::MachineConfig{}, front_, files_);
  pc::RunResult r = pc::RunProgram(
      *machine_, [log](pc::Machine& m) { return RunKeyViewerLogged(m, log); });
  ASSERT_TRUE(r.completed) << r.reason;
  std::rewind(log);
  char buf[64] = {};
  size_t got = std::fread(buf, 1, sizeof buf - 1, log);
  std::fclose(log);
  EXPECT_EQ(std::string(buf, got), "1E61\n4E2B\n0000\n011B\n011B\n");
}

TEST_F(KeyViewerTest, ListScrollsAndKeepsCounting) {
  for (int i = 0; i < 25; ++i) front_.Type("q");
  pc::RunResult r = Run(7);
  EXPECT_FALSE(r.completed);  // the script ended while it waited
  EXPECT_EQ(Row(kLastKeyRow),
            "    25  1071h  q                           off     off");
  EXPECT_EQ(Row(kFirstKeyRow),
            "     7  1071h  q                           off     off");
  EXPECT_EQ(Row(kLastKeyRow + 1), "");
  EXPECT_EQ(machine_->video().mode(), 7);
  EXPECT_EQ(machine_->CellAt(kTitleRow, 0).attribute, 0x70);
  EXPECT_EQ(machine_->video().cursor_shape(), 0x2000);
}

}  // namespace
}  // namespace pckeys
