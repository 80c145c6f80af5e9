#include "pc/print_screen.h"

#include <gtest/gtest.h>

#include "pc/key_press.h"
#include "pc/machine.h"
#include "pc/screen_copy.h"
#include "pc/testing/headless.h"
#include "pc/testing/mem_file_system.h"
#include "pc/testing/recording_printer.h"

namespace pc {
namespace {

class PrintScreenTest : public ::testing::Test {
 protected:
  PrintScreenTest() : machine_(MachineConfig{}, keys_, files_) {
    machine_.AttachPrinter(&printer_);
  }

  // Puts text at the top left of the colour screen in attribute.
  void Show(const std::string& text, uint8_t attribute) {
    for (size_t i = 0; i < text.size(); ++i) {
      const auto offset = static_cast<uint16_t>(2 * i);
      machine_.Poke(FarPtr{offset, 0xB800}, static_cast<uint8_t>(text[i]));
      machine_.Poke(FarPtr{static_cast<uint16_t>(offset + 1), 0xB800},
                    attribute);
    }
  }
  uint16_t ReadKey() {
    Regs r;
    r.ax = 0x1000;
    machine_.Int(0x16, r);
    return r.ax;
  }
  uint8_t Status() { return machine_.Peek(kPrintScreenStatus); }

  HeadlessFrontEnd keys_;
  MemFileSystem files_;
  testing::RecordingPrinter printer_;
  Machine machine_;
};

TEST_F(PrintScreenTest, PrtScPrintsTheScreenAsItIsAndGivesNoWord) {
  Show("Hi", 0x1E);
  // The PrtSc key alone and with Shift (as the 84-key keyboard required).
  EXPECT_FALSE(machine_.Press(key::Grey(scan::kPadStar)));
  EXPECT_FALSE(machine_.Press(key::Grey(scan::kPadStar, KeyPress::kLeftShift)));
  EXPECT_EQ(machine_.keys_waiting(), 0u);
  ASSERT_EQ(printer_.prints.size(), 2u);
  const ScreenCopy& copy = printer_.prints[0];
  EXPECT_EQ(copy.rows, 25);
  EXPECT_EQ(copy.columns, 80);
  EXPECT_EQ(copy.mode, 3);
  EXPECT_EQ(copy.At(0, 0), (Cell{'H', 0x1E}));
  EXPECT_EQ(copy.At(0, 1), (Cell{'i', 0x1E}));
  EXPECT_EQ(copy.At(0, 2), (Cell{' ', 0x07}));
  EXPECT_EQ(copy.At(24, 79), (Cell{' ', 0x07}));
  EXPECT_EQ(Status(), kPrintScreenDone);
}

TEST_F(PrintScreenTest, PrtScWithCtrlOrAltAndTheKeypadStarPrintNothing) {
  // Ctrl-PrtSc is the echo toggle's word, Alt-PrtSc the SysRq key, and the
  // keypad's * is a key of its own on the enhanced keyboard.
  EXPECT_TRUE(machine_.Press(key::Grey(scan::kPadStar, KeyPress::kLeftCtrl)));
  EXPECT_FALSE(machine_.Press(key::Grey(scan::kPadStar, KeyPress::kLeftAlt)));
  EXPECT_TRUE(machine_.Press(key::Press(scan::kPadStar, KeyPress::kLeftShift)));
  EXPECT_TRUE(printer_.prints.empty());
  EXPECT_EQ(ReadKey(), 0x7200);
  EXPECT_EQ(ReadKey(), 0x372A);
}

TEST_F(PrintScreenTest, TheStatusByteTellsAFailedPrint) {
  printer_.fail = true;
  machine_.Press(key::Grey(scan::kPadStar));
  EXPECT_EQ(Status(), kPrintScreenFailed);
  printer_.fail = false;
  machine_.Press(key::Grey(scan::kPadStar));
  EXPECT_EQ(Status(), kPrintScreenDone);
  machine_.AttachPrinter(nullptr);
  machine_.Press(key::Grey(scan::kPadStar));
  EXPECT_EQ(Status(), kPrintScreenFailed);
  EXPECT_EQ(printer_.prints.size(), 1u);
}

TEST_F(PrintScreenTest, APrintUnderWayIsNotStartedAgain) {
  machine_.Poke(kPrintScreenStatus, kPrintScreenBusy);
  machine_.Press(key::Grey(scan::kPadStar));
  Regs r;
  machine_.Int(0x05, r);
  EXPECT_TRUE(printer_.prints.empty());
  EXPECT_EQ(Status(), kPrintScreenBusy);
}

TEST_F(PrintScreenTest, IntFiveGoesThroughTheVectorAsOnThePc) {
  Regs r;
  machine_.Int(0x05, r);
  EXPECT_EQ(printer_.prints.size(), 1u);
  // A program that takes the vector over gets the key's prints too.
  int calls = 0;
  const FarPtr routine = machine_.InstallRoutine([&] { ++calls; });
  machine_.PokeWord(VectorAddress(kPrintScreenVector), routine.offset);
  machine_.PokeWord(FarPtr{0x16, 0}, routine.segment);
  machine_.Press(key::Grey(scan::kPadStar));
  machine_.Int(0x05, r);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(printer_.prints.size(), 1u);
  // Reset points the vector at the BIOS's routine again.
  machine_.Reset();
  EXPECT_EQ(machine_.PeekWord(VectorAddress(kPrintScreenVector)),
            kPrintScreenEntry.offset);
  EXPECT_EQ(machine_.PeekWord(FarPtr{0x16, 0}), kPrintScreenEntry.segment);
  machine_.Int(0x05, r);
  EXPECT_EQ(printer_.prints.size(), 2u);
}

TEST_F(PrintScreenTest, APressInTheScriptPrintsAndTheNextStepFollows) {
  Show("A", 0x07);
  keys_.Press(key::Grey(scan::kPadStar, KeyPress::kLeftShift)).Type("x");
  EXPECT_EQ(ReadKey(), 0x2D78);
  ASSERT_EQ(printer_.prints.size(), 1u);
  EXPECT_EQ(printer_.prints[0].At(0, 0).character, 'A');
}

}  // namespace
}  // namespace pc
