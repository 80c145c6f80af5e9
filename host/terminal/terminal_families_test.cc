// Tests of the front end on the terminals that people use, through whole
// runs on the scripted port. Each terminal sends the bytes that it really
// sends and expects what it must be given back.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/terminal/terminal_sequences.h"
#include "host/terminal/testing/byte_count.h"
#include "host/terminal/testing/program_runs.h"
#include "host/terminal/testing/scripted_port.h"
#include "pc/keyboard_bios.h"
#include "pc/machine.h"
#include "pc/memory.h"

namespace pc {
namespace {

using testing::Outcome;
using testing::RunProgramOn;
using testing::ScriptedPort;
using testing::UntilQ;

std::string Hex(const std::vector<uint16_t>& words) {
  std::string s;
  for (uint16_t w : words) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04X ", w);
    s += buf;
  }
  return s;
}

// Keys typed on one terminal and the key words that INT 16h AH=00h gives
// for them, with the PC's Num Lock off (as it starts) or on.
struct KeyCase {
  const char* what;
  std::string bytes;
  std::vector<uint16_t> words;
  bool num_lock = false;
};

void ExpectKeys(const char* term, const std::vector<KeyCase>& cases) {
  for (const KeyCase& c : cases) {
    ScriptedPort port;
    port.Term(term).At(10).Type(c.bytes + "q");
    Outcome run = RunProgramOn(port, [&](Machine& m, Outcome& r) {
      if (c.num_lock) {
        m.Poke(kKeyboardFlags,
               static_cast<uint8_t>(m.keyboard_flags() | keyboard::kNumLockOn));
      }
      return UntilQ(m, r);
    });
    std::vector<uint16_t> want = c.words;
    want.push_back(0x1071);
    EXPECT_EQ(Hex(run.keys), Hex(want)) << term << ": " << c.what;
  }
}

// rxvt's application keypad sends the keys' positions whatever rxvt's Num
// Lock state is (with its Num Lock on, it sends the main keyboard's
// digits), so the PC's Num Lock decides. Its function keys follow the
// VT220: F11 and F12 send the bytes of Shift-F1 and Shift-F2, so the
// stand-ins are on F11 and F12 with Shift.
TEST(TerminalFamiliesTest, Rxvt) {
  ExpectKeys(
      "rxvt-unicode-256color",
      {
          {"keypad Up, Down, Left, Right",
           "\x1bOx\x1bOr\x1bOt\x1bOv",
           {0x4800, 0x5000, 0x4B00, 0x4D00}},
          {"keypad Home, End, PgUp, PgDn, Del",
           "\x1bOw\x1bOq\x1bOy\x1bOs\x1bOn",
           {0x4700, 0x4F00, 0x4900, 0x5100, 0x5300}},
          {"keypad 5 without Num Lock gives no word", "\x1bOu", {}},
          {"keypad digits with the PC's Num Lock on",
           "\x1bOx\x1bOq\x1bOp\x1bOn",
           {0x4838, 0x4F31, 0x5230, 0x532E},
           true},
          {"keypad * + - Enter",
           "\x1bOj\x1bOk\x1bOm\x1bOM",
           {0x372A, 0x4E2B, 0x4A2D, 0x1C0D}},
          {"Shift-F1 .. Shift-F10",
           "\x1b[23~\x1b[24~\x1b[25~\x1b[26~\x1b[28~\x1b[29~\x1b[31~\x1b[32~"
           "\x1b[33~\x1b[34~",
           {0x5400, 0x5500, 0x5600, 0x5700, 0x5800, 0x5900, 0x5A00, 0x5B00,
            0x5C00, 0x5D00}},
          {"Ctrl-F1, Ctrl-Shift-F1 (Ctrl-F11's bytes), Alt-Shift-F2",
           "\x1b[11^\x1b[23^\x1b\x1b[24~",
           {0x5E00, 0x5E00, 0x6900}},
          {"Shift-F11, Shift-F12, Ctrl-Shift-F11: the keypad's -, +, *",
           "\x1b[23$\x1b[24$\x1b[23@",
           {0x4A2D, 0x4E2B, 0x372A}},
          {"Ctrl-Shift-F12: Ctrl-Break", "\x1b[24@", {0x0000}},
          {"Alt-Shift-F11: Caps Lock on, a, off",
           "\x1b\x1b[23$a\x1b\x1b[23$",
           {0x1E41}},
          {"Alt-Shift-F12: Ctrl-PrtSc", "\x1b\x1b[24$", {0x7200}},
          {"Ctrl-Space and Ctrl-2 send NUL", std::string(1, '\0'), {0x0300}},
      });
}

// mlterm's keypad sends positions as rxvt's does, and its function keys
// are xterm's.
TEST(TerminalFamiliesTest, Mlterm) {
  ExpectKeys("mlterm",
             {
                 {"keypad Up, Right, Home, Del",
                  "\x1bOx\x1bOv\x1bOw\x1bOn",
                  {0x4800, 0x4D00, 0x4700, 0x5300}},
                 {"keypad digits with the PC's Num Lock on",
                  "\x1bOx\x1bOr",
                  {0x4838, 0x5032},
                  true},
                 {"F11: Caps Lock on, a, off", "\x1b[23~a\x1b[23~", {0x1E41}},
                 {"Shift-F1", "\x1b[1;2P", {0x5400}},
             });
}

// st sends the keypad's arrows as positions and its other keypad keys as
// the grey keys. Its function keys are xterm's.
TEST(TerminalFamiliesTest, St) {
  ExpectKeys(
      "st-256color",
      {
          {"keypad Up, Down, Left, Right",
           "\x1bOx\x1bOr\x1bOt\x1bOv",
           {0x4800, 0x5000, 0x4B00, 0x4D00}},
          {"keypad Home, Begin", "\x1b[1~\x1b[E", {0x4700}},
          {"Shift-F1, Shift-F11", "\x1b[1;2P\x1b[23;2~", {0x5400, 0x4A2D}},
          {"F12 is Ctrl-Break", "\x1b[24~", {0x0000}},
          {"Ctrl-Space sends NUL", std::string(1, '\0'), {0x0300}},
      });
}

// alacritty sends LF for the keypad's Enter. Elsewhere, LF is Ctrl-J, which
// is Ctrl-Enter.
TEST(TerminalFamiliesTest, AlacrittyAndXterm) {
  ExpectKeys("alacritty", {{"keypad Enter", "\n", {0x1C0D}}});
  ExpectKeys("xterm-256color",
             {
                 {"Ctrl-J", "\n", {0x1C0A}},
                 {"Ctrl-Space: modifyOtherKeys, kitty",
                  "\x1b[27;5;32~\x1b[32;5u",
                  {0x0300, 0x0300}},
                 // xterm reports the keypad's Num Lock state: SS3 x is its 8.
                 {"keypad 8 and keypad Up", "\x1bOx\x1bOA", {0x4838, 0x4800}},
                 {"F11: Caps Lock on, a, off", "\x1b[23~a\x1b[23~", {0x1E41}},
             });
}

// The Linux console numbers its function keys as the VT220 does.
TEST(TerminalFamiliesTest, LinuxConsole) {
  ExpectKeys("linux", {
                          {"F1, F5", "\x1b[[A\x1b[[E", {0x3B00, 0x3F00}},
                          {"Shift-F1, Shift-F2, Shift-F3, Shift-F10",
                           "\x1b[23~\x1b[24~\x1b[25~\x1b[34~",
                           {0x5400, 0x5500, 0x5600, 0x5D00}},
                      });
}

// Returns what the terminal gets back at the end of a run in which a key
// was typed after the screen showed, so that the terminal was asked about
// the kitty protocol where that is allowed.
std::string GivenBack(ScriptedPort& port, bool console = false) {
  port.At(10).Type("q");
  RunProgramOn(port, UntilQ, console);
  return port.written();
}

using testing::Count;

TEST(TerminalFamiliesTest, ModesGoBackToTheUsersValues) {
  ScriptedPort xterm;
  std::string all = GivenBack(xterm);
  // modifyOtherKeys goes back to the user's own level, and is not switched
  // off.
  EXPECT_EQ(Count(all, "\x1b[>4;2m"), 1u);
  EXPECT_EQ(Count(all, "\x1b[>4m"), 1u);
  EXPECT_EQ(all.find("\x1b[>4;0m"), std::string::npos);
  // The cursor's colour is that of its cell's text (the p of "probe", in
  // bright white). It is set after the screen and reset to the user's
  // colour (OSC 112).
  size_t colour = all.find("\x1b]12;#FFFFFF\x07");
  ASSERT_NE(colour, std::string::npos);
  EXPECT_LT(all.find("probe"), colour);
  EXPECT_EQ(Count(all, "\x1b]112\x07"), 1u);
  EXPECT_LT(colour, all.find("\x1b]112\x07"));
  // The DEC modes that the run changes are saved before anything else and
  // restored last.
  EXPECT_EQ(all.find("\x1b[?1;12;25;66;1035s"), 0u);
  const std::string restore = "\x1b[?1;12;25;66;1035r";
  EXPECT_EQ(all.rfind(restore), all.size() - restore.size());
  // The terminal is asked about the kitty protocol, and the cursor is put
  // back at once.
  EXPECT_NE(all.find(std::string(kKittyQuery) + "\x1b[1;1H"),
            std::string::npos);
}

TEST(TerminalFamiliesTest, TheKittyQueryOnlyWhereItIsSafe) {
  for (const char* term : {"st-256color", "rxvt-unicode-256color", "linux"}) {
    ScriptedPort port;
    port.Term(term);
    EXPECT_EQ(GivenBack(port).find(kKittyQuery), std::string::npos) << term;
  }
  ScriptedPort screen;
  screen.Env("STY", "1234.pts-0.host");
  EXPECT_EQ(GivenBack(screen).find(kKittyQuery), std::string::npos);
}

// GNU screen ignores the alternate screen unless its altscreen setting is
// on. The run then goes as on a terminal without an alternate screen, and
// the last screen stays above the shell's next line.
TEST(TerminalFamiliesTest, GnuScreenWithoutItsAlternateScreen) {
  ScriptedPort screen;
  screen.Term("screen-256color").Env("STY", "1234.pts-0.host");
  std::string all = GivenBack(screen, /*console=*/true);
  EXPECT_EQ(all.find("\x1b[?1049"), std::string::npos);
  std::vector<std::string> steps = screen.steps();
  ASSERT_GE(steps.size(), 3u);
  // The give-back leaves the cursor below the last text (row 1), and a line
  // feed starts the shell's line there.
  EXPECT_NE(steps[steps.size() - 3].find("\x1b[1;1H"), std::string::npos);
  EXPECT_EQ(steps[steps.size() - 2], "{shell}");
  EXPECT_EQ(steps.back(), "\n");

  ScriptedPort on;
  on.Term("screen-256color")
      .Env("STY", "1234.pts-0.host")
      .Env("DOSUTILS_ALTSCREEN", "on");
  all = GivenBack(on);
  EXPECT_EQ(Count(all, "\x1b[?1049h"), 1u);
  EXPECT_EQ(Count(all, "\x1b[?1049l"), 1u);

  ScriptedPort off;
  off.Env("DOSUTILS_ALTSCREEN", "off");
  EXPECT_EQ(GivenBack(off).find("\x1b[?1049"), std::string::npos);
}

// Where the terminal draws the cursor in its default colours (rxvt), the
// cursor's cell is marked instead. Where the description cannot hide the
// cursor (vt100), a hidden cursor is parked at the bottom-right cell.
TEST(TerminalFamiliesTest, TheCursorShowsWhereThePcHasIt) {
  ScriptedPort rxvt;
  rxvt.Term("rxvt-unicode-256color");
  std::string all = GivenBack(rxvt);
  EXPECT_EQ(all.find("\x1b]12;"), std::string::npos);
  // The cell at the cursor (row 0, column 0: the p of "probe") is
  // underlined, and the terminal's cursor is hidden.
  EXPECT_NE(all.find("\x1b[;4m\x1b(B\x1b[38;5;231m\x1b[48;5;19mp"),
            std::string::npos);
  EXPECT_NE(all.find("\x1b[?25l"), std::string::npos);

  ScriptedPort vt100;
  vt100.Term("vt100").At(10).Type("q");
  RunProgramOn(vt100, [](Machine& m, testing::Outcome& r) {
    Regs shape;
    shape.set_ah(0x01);
    shape.cx = 0x2000;
    m.Int(0x10, shape);
    return UntilQ(m, r);
  });
  EXPECT_NE(vt100.written().find("\x1b[25;80H"), std::string::npos);
}

// The screen uses the PC's own colours, or the terminal's palette where
// the environment asks for it.
TEST(TerminalFamiliesTest, ThePaletteFromTheEnvironment) {
  struct Case {
    const char* variable;
    const char* value;
    const char* blue_background;
  };
  const Case cases[] = {
      {nullptr, nullptr, "\x1b[48;5;19m"},
      {"COLORTERM", "truecolor", "\x1b[48;2;0;0;170m"},
      {"DOSUTILS_PALETTE", "terminal", "\x1b[44m"},
      // NO_COLOR is for programs that colour their output, not for a
      // screen that is the PC's.
      {"NO_COLOR", "1", "\x1b[48;5;19m"},
  };
  for (const Case& c : cases) {
    ScriptedPort port;
    if (c.variable != nullptr) port.Env(c.variable, c.value);
    EXPECT_NE(GivenBack(port).find(std::string(c.blue_background) + "probe"),
              std::string::npos)
        << (c.variable ? c.variable : "");
  }
}

}  // namespace
}  // namespace pc
