#include "pckeys/key_viewer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "pc/key_press.h"
#include "pc/keys.h"
#include "pc/machine.h"
#include "pc/run.h"
#include "pc/testing/headless.h"
#include "pc/testing/mem_file_system.h"
#include "pc/testing/screen_rows.h"

namespace pckeys {
namespace {

pc::KeyPress Named(const std::string& name) {
  std::optional<pc::KeyPress> press = pc::key::PressNamed(name);
  EXPECT_TRUE(press.has_value()) << name;
  return press.value_or(pc::KeyPress{});
}

// A temporary file for the viewer's log. Text() returns what the viewer has
// written to it.
class LogFile {
 public:
  LogFile() : file_(std::tmpfile()) {}
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;
  ~LogFile() {
    if (file_ != nullptr) std::fclose(file_);
  }
  std::FILE* file() { return file_; }
  std::string Text() {
    std::string text;
    if (file_ == nullptr) return text;
    std::rewind(file_);
    char buf[256];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, file_)) > 0) {
      text.append(buf, got);
    }
    return text;
  }

 private:
  std::FILE* file_;
};

class KeyViewerTest : public ::testing::Test {
 protected:
  pc::RunResult Run(uint8_t mode = 3, std::FILE* log = nullptr) {
    pc::MachineConfig config;
    config.start_mode = mode;
    machine_ = std::make_unique<pc::Machine>(config, front_, files_);
    return pc::RunProgram(*machine_, [log](pc::Machine& m) {
      return RunKeyViewerLogged(m, log);
    });
  }
  std::string Row(int r) { return pc::testing::ScreenRow(*machine_, r); }

  pc::HeadlessFrontEnd front_;
  pc::MemFileSystem files_;
  std::unique_ptr<pc::Machine> machine_;
};

TEST_F(KeyViewerTest, ShowsBothWordsAndTheFlagsOfEachKeyAndEndsOnTwoEscapes) {
  front_.Type("a")
      .Press(Named("Up"))
      .Press(Named("Ctrl-Up"))
      .Press(Named("Right Alt-Keypad Enter"))
      .Press(Named("Keypad 5"))
      .Press(Named("Shift-Keypad 1"))
      .Ins()
      .Caps(true)
      .Key(0x4B34)
      .CtrlBreak()
      .Key(pc::key::kEsc)
      .Type("x")
      .Key(pc::key::kEsc)
      .Key(pc::key::kEsc);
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
            "   No.  AH=10h AH=00h Name                        AH=12h Insert  "
            "Caps Lock");
  // The keys are: the grey Up; words of the enhanced keyboard that AH=00h
  // drops (Ctrl-Up, Alt with the keypad's Enter, and the keypad's 5 without
  // Num Lock); Shift, which reverses Num Lock when it is off; keys held
  // down, which show in the AH=12h flags; Ins, which switches Insert; a
  // word queued verbatim; and the null key of Ctrl-Break.
  const char* lines[] = {
      "     1  1E61h  1E61h  a                           0000h  off     off",
      "     2  48E0h  4800h  Up                          0000h  off     off",
      "     3  8DE0h  none   Ctrl-Up                     0104h  off     off",
      "     4  A600h  none   Alt-Keypad Enter            0808h  off     off",
      "     5  4C00h  none   Keypad 5 (no Num Lock)      0000h  off     off",
      "     6  4F31h  4F31h  Keypad 1                    0002h  off     off",
      "     7  52E0h  5200h  Ins                         0080h  on      off",
      "     8  4B34h  4B34h  Keypad 4                    00C0h  on      on",
      "     9  0000h  0000h  Ctrl-Break (null key)       00C0h  on      on",
      "    10  011Bh  011Bh  Esc                         00C0h  on      on",
      "    11  2D78h  2D78h  x                           00C0h  on      on",
      "    12  011Bh  011Bh  Esc                         00C0h  on      on",
      "    13  011Bh  011Bh  Esc                         00C0h  on      on",
  };
  for (int i = 0; i < 13; ++i) {
    EXPECT_EQ(Row(kFirstKeyRow + i), lines[i]) << "key " << i + 1;
  }
  EXPECT_EQ(Row(kFirstKeyRow + 13), "");
  EXPECT_EQ(Row(kStatusRow),
            " Insert on    Caps Lock on    Ctrl-Break routine calls: 1   "
            "Video mode 3");
  // The Ctrl-Break vector points at the BIOS's own routine again, and the
  // cursor has its normal shape again.
  EXPECT_TRUE(machine_->BreakVectorIsDefault());
  EXPECT_EQ(machine_->video().cursor_shape(), 0x0607);
  EXPECT_EQ(machine_->CellAt(kTitleRow, 0).attribute, 0x1F);
}

TEST_F(KeyViewerTest, LogsBothWordsAndTheFlagsOfEachKeyOnALine) {
  front_.Type("a")
      .Key(pc::key::kPadPlus)
      .Press(Named("Alt-Backspace"))
      .Press(Named("Keypad /"))
      .CtrlBreak()
      .Key(pc::key::kEsc)
      .Key(pc::key::kEsc);
  LogFile log;
  ASSERT_NE(log.file(), nullptr);
  pc::RunResult r = Run(3, log.file());
  ASSERT_TRUE(r.completed) << r.reason;
  EXPECT_EQ(log.Text(),
            "1E61 1E61 0000\n"
            "4E2B 4E2B 0000\n"
            "0E00 none 0208\n"
            "E02F 352F 0000\n"
            "0000 0000 0000\n"
            "011B 011B 0000\n"
            "011B 011B 0000\n");
}

// A machine on a headless front end, so that a test can run several
// machines side by side.
struct Rig {
  pc::HeadlessFrontEnd front;
  pc::MemFileSystem files;
  pc::Machine machine{pc::MachineConfig{}, front, files};
};

// Adds key presses of every kind, including those that only the enhanced
// keyboard has. It also adds words queued verbatim, which every function
// reads as they are, even an F11 word. Then it types keys ahead all at once,
// among them words that AH=00h drops, and finally presses Esc twice.
void AddMixedKeys(Rig& rig) {
  for (const char* name : {"A",
                           "Shift-A",
                           "Up",
                           "Keypad 8",
                           "Ctrl-Up",
                           "Ctrl-Down",
                           "Ctrl-Ins",
                           "Ctrl-Del",
                           "Ctrl-Left",
                           "Ctrl-Home",
                           "Alt-Up",
                           "Alt-Del",
                           "Alt-PgDn",
                           "Alt-Backspace",
                           "Ctrl-Tab",
                           "Alt-Tab",
                           "Alt-Esc",
                           "Alt-Enter",
                           "Alt-Keypad Enter",
                           "Keypad Enter",
                           "Ctrl-Keypad Enter",
                           "Keypad /",
                           "Ctrl-Keypad *",
                           "Alt-[",
                           "Alt-]",
                           "Alt-;",
                           "Alt-'",
                           "Alt-\\",
                           "Alt-`",
                           "Alt-,",
                           "Alt-.",
                           "Alt-/",
                           "Ctrl-1",
                           "Ctrl-=",
                           "Ctrl-;",
                           "Ctrl-'",
                           "Ctrl-`",
                           "Ctrl-,",
                           "Ctrl-.",
                           "Ctrl-/",
                           "Ctrl-\\",
                           "Keypad 5",
                           "F11",
                           "Shift-F12",
                           "Alt-Keypad -",
                           "Keypad 1 (Num Lock on)",
                           "Shift-Keypad 1",
                           "Keypad 1",
                           "Keypad 1 (Num Lock off)",
                           "Shift-Keypad 1"}) {
    rig.front.Press(Named(name));
  }
  rig.front.Key(0x8500).Key(0x4CF0).Key(0x48E0);
  rig.front.Do([&rig] {
    for (const char* name : {"B", "Ctrl-Up", "Alt-[", "C", "Keypad 5", "D"}) {
      rig.machine.Press(Named(name));
    }
  });
  rig.front.Key(pc::key::kEsc).Key(pc::key::kEsc);
}

// Returns the words that a program gets when it reads every key with
// INT 16h function ah.
std::string ProgramReads(uint8_t ah) {
  Rig rig;
  AddMixedKeys(rig);
  std::string words;
  pc::RunProgram(rig.machine, [&words, ah](pc::Machine& m) {
    for (;;) {
      pc::Regs r;
      r.set_ah(ah);
      m.Int(0x16, r);
      char buf[8];
      std::snprintf(buf, sizeof buf, "%04X ", r.ax);
      words += buf;
    }
    return 0;
  });
  return words;
}

// pckeys' two columns show, key for key, exactly what programs get when they
// read with AH=10h and with AH=00h. The words that pckeys reads past stay in
// the ring for their own turn.
TEST(KeyViewerViewsTest, TheColumnsAreWhatProgramsReadingEachFunctionGet) {
  Rig rig;
  AddMixedKeys(rig);
  LogFile log;
  ASSERT_NE(log.file(), nullptr);
  pc::RunResult run = pc::RunProgram(rig.machine, [&log](pc::Machine& m) {
    return RunKeyViewerLogged(m, log.file());
  });
  ASSERT_TRUE(run.completed) << run.reason;
  std::string extended_column;
  std::string standard_column;
  const std::string text = log.Text();
  for (size_t at = 0; at + 14 < text.size(); at += 15) {
    extended_column += text.substr(at, 4) + " ";
    const std::string standard = text.substr(at + 5, 4);
    if (standard != "none") standard_column += standard + " ";
  }
  EXPECT_EQ(extended_column, ProgramReads(0x10));
  EXPECT_EQ(standard_column, ProgramReads(0x00));
  // The two columns differ, so neither comparison checks a view against
  // itself.
  EXPECT_NE(extended_column, standard_column);
}

TEST_F(KeyViewerTest, ListScrollsAndKeepsCounting) {
  for (int i = 0; i < 25; ++i) front_.Type("q");
  pc::RunResult r = Run(7);
  EXPECT_FALSE(r.completed);  // The script ended while the viewer waited.
  EXPECT_EQ(Row(kLastKeyRow),
            "    25  1071h  1071h  q                           0000h  off     "
            "off");
  EXPECT_EQ(Row(kFirstKeyRow),
            "     7  1071h  1071h  q                           0000h  off     "
            "off");
  EXPECT_EQ(Row(kLastKeyRow + 1), "");
  EXPECT_EQ(machine_->video().mode(), 7);
  EXPECT_EQ(machine_->CellAt(kTitleRow, 0).attribute, 0x70);
  EXPECT_EQ(machine_->video().cursor_shape(), 0x2000);
}

}  // namespace
}  // namespace pckeys
