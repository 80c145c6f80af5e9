#include "keyspec/definition_key.h"

#include <gtest/gtest.h>

#include "console/testing/console_rig.h"
#include "pc/keys.h"
#include "pc/run.h"

namespace keyspec {
namespace {

struct KeystrokeCase {
  const char* name;
  uint16_t keystroke;
  bool block;
  int key;
  int code;
};

void PrintTo(const KeystrokeCase& c, std::ostream* os) { *os << c.name; }

class ReadDefinitionKeyTest : public ::testing::TestWithParam<KeystrokeCase> {};

TEST_P(ReadDefinitionKeyTest, GivesKeyCodeAndProducedCode) {
  const KeystrokeCase& c = GetParam();
  console::testing::ConsoleRig rig;
  StandardCodes codes;
  if (c.block) codes.SetBlockModeKeys();
  rig.keys.Key(c.keystroke);
  ProducedCode code = 0x55;
  KeyCode key = 0x55;
  pc::RunResult run = pc::RunProgram(rig.machine, [&](pc::Machine&) {
    ReadDefinitionKey(rig.con.bios(), codes, code, key);
    return 0;
  });
  ASSERT_TRUE(run.completed) << run.reason;
  EXPECT_EQ(key, c.key);
  EXPECT_EQ(code, c.code);
  EXPECT_EQ(rig.machine.keys_waiting(), 0u);  // The key was taken.
}

namespace k = pc::key;

INSTANTIATE_TEST_SUITE_P(
    Keystrokes, ReadDefinitionKeyTest,
    ::testing::Values(
        KeystrokeCase{"PrtScStar", k::kPadStar, false, 0x37, '*'},
        KeystrokeCase{"ShiftEightStar", 0x092A, false, 1, '*'},
        KeystrokeCase{"PadPlus", k::kPadPlus, false, 0x4E, '+'},
        KeystrokeCase{"MainPlus", 0x0D2B, false, 1, '+'},
        KeystrokeCase{"PadMinus", k::kPadMinus, false, 0x4A, '-'},
        KeystrokeCase{"MainMinus", 0x0C2D, false, 1, '-'},
        KeystrokeCase{"CtrlBreak", k::kNull, false, 0x00, 0xF2},
        KeystrokeCase{"CtrlAt", k::kCtrlAt, false, 0x03, 0x00},
        KeystrokeCase{"CtrlA", 0x1E01, false, 0x85, 0x01},
        KeystrokeCase{"Backspace", k::kBackspace, false, 0x8C, 0x08},
        KeystrokeCase{"CtrlH", 0x2308, false, 0x8C, 0x08},
        KeystrokeCase{"BackspaceBlock", k::kBackspace, true, 0x8C, 0x0D},
        KeystrokeCase{"Enter", k::kEnter, false, 0x91, 0x0D},
        KeystrokeCase{"EnterBlock", k::kEnter, true, 0x91, 0xE6},
        KeystrokeCase{"CtrlM", 0x320D, true, 0x91, 0xE6},
        KeystrokeCase{"CtrlEnter", k::kCtrlEnter, false, 0x8E, 0x0A},
        KeystrokeCase{"Tab", k::kTab, false, 0x8D, 0x09},
        KeystrokeCase{"Esc", k::kEsc, false, 0x9F, 0x1B},
        KeystrokeCase{"CtrlBackspace", k::kCtrlBackspace, false, 0xA4, 0xF2},
        KeystrokeCase{"F1", k::F(1), false, 0x3B, 0xEA},
        KeystrokeCase{"F9", k::F(9), false, 0x43, 0xF2},
        KeystrokeCase{"AltW", k::Alt('w'), false, 0x11, 0xDF},
        KeystrokeCase{"AltS", k::Alt('s'), true, 0x1F, 0xE0},
        KeystrokeCase{"Del", k::kDel, false, 0x53, 0x7F},
        KeystrokeCase{"DelBlock", k::kDel, true, 0x53, 0xE4},
        KeystrokeCase{"CtrlPgUp", k::kCtrlPgUp, false, 0x84, 0xFC},
        KeystrokeCase{"LetterA", k::ForChar('a'), false, 1, 'a'},
        KeystrokeCase{"Blank", k::ForChar(' '), false, 1, ' '},
        KeystrokeCase{"AltKeypadE9", 0x00E9, false, 1, 0xE9},
        KeystrokeCase{"AltKeypadFF", 0x00FF, false, 1, 0xFF},
        // A scan code above A4h with character code 0 is the character 00h.
        KeystrokeCase{"ScanAboveA4", 0xA500, false, 1, 0x00},
        // Scan code 85h with character code 0 is key 85h, like Ctrl-A.
        KeystrokeCase{"Scan85", 0x8500, false, 0x85, 0x01}));

}  // namespace
}  // namespace keyspec
