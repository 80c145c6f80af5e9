#include "host/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "pc/key_press.h"
#include "pc/keyboard_bios.h"
#include "pc/memory.h"

namespace pc {
namespace {

// What a program that reads INT 16h AH=00h sees of an event: the key word
// ("none" where the function drops it), marked where the press switched
// the insert state or Caps Lock, or Ctrl-Break. A report is shown as
// such.
using Seen = std::string;

Seen K(uint16_t w) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04X", w);
  return buf;
}
const Seen kIns = "5200 Ins";
const Seen kBreak = "Ctrl-Break";
const Seen kCapsToggle = "Caps Lock";
const Seen kNoWord = "none";

// Runs the keyboard interrupt on the press, with its shift keys held and
// its locks set, and returns AH=00h's view of the resulting word.
Seen SeenOf(const KeyEvent& e) {
  namespace k = keyboard;
  switch (e.kind) {
    case KeyEvent::Kind::kCapsState:
      return e.caps_on ? "caps on" : "caps off";
    case KeyEvent::Kind::kKittyReply:
      return "kitty reply";
    case KeyEvent::Kind::kPress:
      break;
  }
  const KeyPress& p = e.press;
  uint8_t flags = 0;
  if (p.held & KeyPress::kLeftShift) flags |= k::kLeftShiftDown;
  if (p.held & KeyPress::kRightShift) flags |= k::kRightShiftDown;
  if (p.held & KeyPress::kCtrl) flags |= k::kCtrlDown;
  if (p.held & KeyPress::kAlt) flags |= k::kAltDown;
  if (p.num_lock == KeyPress::Lock::kOn) flags |= k::kNumLockOn;
  if (p.caps_lock == KeyPress::Lock::kOn) flags |= kCapsLockBit;
  k::Action a = k::Interpret(p, flags);
  if (a.ctrl_break) return kBreak;
  if (a.toggles & kCapsLockBit) return kCapsToggle;
  std::optional<uint16_t> word;
  if (a.word) word = k::StandardWord(*a.word);
  Seen s = word ? K(*word) : kNoWord;
  if (a.toggles & kInsertBit) s += " Ins";
  return s;
}

std::string Show(const std::vector<KeyEvent>& events) {
  std::string s;
  for (const KeyEvent& e : events) s += SeenOf(e) + ", ";
  return s;
}

std::string Show(const std::vector<Seen>& seen) {
  std::string s;
  for (const Seen& w : seen) s += w + ", ";
  return s;
}

struct Case {
  const char* bytes;
  std::vector<Seen> events;
};

// Terminal bytes, as xterm, tmux, rxvt, the Linux console and kitty send
// them, and what the programs see of them. The combinations that the
// 84-key keyboard lacked give no key word (the mapper's tests name their
// presses).
const Case kTerminalCases[] = {
    // Text and control characters.
    {"a", {K(0x1E61)}},
    {"A", {K(0x1E41)}},
    {"1", {K(0x0231)}},
    {"!", {K(0x0221)}},
    {" ", {K(0x3920)}},
    {"~", {K(0x297E)}},
    {"\x01", {K(0x1E01)}},
    {"\x1a", {K(0x2C1A)}},
    {"\r", {K(0x1C0D)}},
    {"\n", {K(0x1C0A)}},
    {"\t", {K(0x0F09)}},
    {"\x7f", {K(0x0E08)}},
    {"\x08", {K(0x0E7F)}},
    {"\x1b", {K(0x011B)}},
    {"\x1b\x1b", {K(0x011B), K(0x011B)}},
    {"\x1b\x1b\x1b", {K(0x011B), K(0x011B), K(0x011B)}},
    {"\x1b\x1bOj", {kNoWord}},  // Alt-keypad-*
    {"\x1b\x1b[A", {kNoWord}},  // Alt-Up
    {"\x1b\x1b"
     "a",
     {K(0x011B), K(0x1E00)}},
    {"\x1c", {K(0x2B1C)}},
    // UTF-8 maps onto the PC's characters, and bytes that are not UTF-8
    // map onto the codes of the same value.
    {"\xc3\xa9", {K(0x0082)}},
    {"\xe2\x94\x80", {K(0x00C4)}},
    {"\xe2\x98\xba", {K(0x0001)}},
    {"\xe2\x82\xac", {}},  // the euro sign has no PC character
    {"\xe9", {K(0x00E9)}},
    {"\xc3x", {K(0x00C3), K(0x2D78)}},
    // Alt as an Esc prefix.
    {"\x1b"
     "a",
     {K(0x1E00)}},
    {"\x1b"
     "X",
     {K(0x2D00)}},
    {"\x1b"
     "1",
     {K(0x7800)}},
    {"\x1b"
     "0",
     {K(0x8100)}},
    {"\x1b-", {K(0x8200)}},
    {"\x1b=", {K(0x8300)}},
    {"\x1b+", {K(0x8300)}},
    {"\x1b;", {kNoWord}},
    // An Esc before Enter, Tab or Backspace is a key of its own.
    {"\x1b\r", {K(0x011B), K(0x1C0D)}},
    {"\x1b\t", {K(0x011B), K(0x0F09)}},
    {"\x1b\x7f", {K(0x011B), K(0x0E08)}},
    {"\x1b\x08", {K(0x011B), K(0x0E7F)}},
    {"\x1b\x1b\r", {K(0x011B), K(0x011B), K(0x1C0D)}},
    {"\x1bO", {K(0x1800)}},
    {"\x1b[", {kNoWord}},
    // Function keys: SS3, CSI ~ and xterm's modifier parameters.
    {"\x1bOP", {K(0x3B00)}},
    {"\x1bOS", {K(0x3E00)}},
    {"\x1b[15~", {K(0x3F00)}},
    {"\x1b[21~", {K(0x4400)}},
    {"\x1b[11~", {K(0x3B00)}},
    {"\x1b[1;2P", {K(0x5400)}},
    {"\x1b[1;5P", {K(0x5E00)}},
    {"\x1b[1;3P", {K(0x6800)}},
    {"\x1b[1;2R", {K(0x5600)}},
    {"\x1b[15;2~", {K(0x5800)}},
    {"\x1b[17~", {K(0x4000)}},
    {"\x1b[18~", {K(0x4100)}},
    {"\x1b[19~", {K(0x4200)}},
    {"\x1b[20~", {K(0x4300)}},
    {"\x1b[17;2~", {K(0x5900)}},
    {"\x1b[18;5~", {K(0x6400)}},
    {"\x1b[19;3~", {K(0x6F00)}},
    {"\x1b[20;2~", {K(0x5C00)}},
    {"\x1b[20;5~", {K(0x6600)}},
    {"\x1b[20;3~", {K(0x7000)}},
    {"\x1b[21;2~", {K(0x5D00)}},
    {"\x1b[21;5~", {K(0x6700)}},
    {"\x1b[21;3~", {K(0x7100)}},
    {"\x1b[21;7~", {K(0x7100)}},
    {"\x1bO2P", {K(0x5400)}},
    // F11 and F12 stand in for keys a terminal or keyboard may lack.
    {"\x1b[23~", {kCapsToggle}},
    {"\x1b[23;3~", {kCapsToggle}},
    {"\x1b[23;5~", {K(0x7200)}},
    {"\x1b[23;2~", {K(0x4A2D)}},
    {"\x1b[23;6~", {K(0x372A)}},
    {"\x1b[24;2~", {K(0x4E2B)}},
    {"\x1b[24;6~", {K(0x4E2B)}},
    {"\x1b[23$", {K(0x4A2D)}},
    {"\x1b[23@", {K(0x372A)}},
    {"\x1b[24$", {K(0x4E2B)}},
    {"\x1b[24~", {kBreak}},
    {"\x1b[24;5~", {kBreak}},
    {"\x1b[24;3~", {kBreak}},
    // Cursor and editing keys, normal and application cursor mode.
    {"\x1b[A", {K(0x4800)}},
    {"\x1bOA", {K(0x4800)}},
    {"\x1bOB", {K(0x5000)}},
    {"\x1b[C", {K(0x4D00)}},
    {"\x1bOD", {K(0x4B00)}},
    {"\x1b[H", {K(0x4700)}},
    {"\x1bOF", {K(0x4F00)}},
    {"\x1b[1~", {K(0x4700)}},
    {"\x1b[4~", {K(0x4F00)}},
    {"\x1b[7~", {K(0x4700)}},
    {"\x1b[8~", {K(0x4F00)}},
    {"\x1b[5~", {K(0x4900)}},
    {"\x1b[6~", {K(0x5100)}},
    {"\x1b[2~", {kIns}},
    {"\x1b[2;2~", {kIns}},
    {"\x1b[3~", {K(0x5300)}},
    {"\x1b[Z", {K(0x0F00)}},
    {"\x1b[1;2A", {K(0x4800)}},
    {"\x1b[1;5A", {kNoWord}},  // Ctrl-Up
    {"\x1b[E", {kNoWord}},     // keypad 5 without Num Lock
    // Ctrl with cursor keys.
    {"\x1b[1;5D", {K(0x7300)}},
    {"\x1b[1;5C", {K(0x7400)}},
    {"\x1b[1;5F", {K(0x7500)}},
    {"\x1b[4;5~", {K(0x7500)}},
    {"\x1b[6;5~", {K(0x7600)}},
    {"\x1b[1;5H", {K(0x7700)}},
    {"\x1b[1;5~", {K(0x7700)}},
    {"\x1b[5;5~", {K(0x8400)}},
    {"\x1b[1;6D", {K(0x7300)}},
    // rxvt's forms.
    {"\x1bOd", {K(0x7300)}},
    {"\x1bOc", {K(0x7400)}},
    {"\x1b[a", {K(0x4800)}},
    {"\x1b[7^", {K(0x7700)}},
    {"\x1b[8^", {K(0x7500)}},
    {"\x1b[5^", {K(0x8400)}},
    {"\x1b[2$", {kIns}},
    // The application keypad, with Num Lock's key words for the digits.
    {"\x1bOj", {K(0x372A)}},
    {"\x1bOk", {K(0x4E2B)}},
    {"\x1bOm", {K(0x4A2D)}},
    {"\x1bOo", {K(0x352F)}},
    {"\x1bOn", {K(0x532E)}},
    {"\x1bOM", {K(0x1C0D)}},
    {"\x1bOp", {K(0x5230)}},
    {"\x1bOt", {K(0x4B34)}},
    {"\x1bOy", {K(0x4939)}},
    {"\x1bO5j", {kNoWord}},  // Ctrl-keypad-*
    {"\x1b[1;5j", {kNoWord}},
    {"\x1b[j", {}},
    // modifyOtherKeys and the kitty protocol.
    {"\x1b[27;5;13~", {K(0x1C0A)}},
    {"\x1b[27;5;127~", {K(0x0E7F)}},
    {"\x1b[27;2;9~", {K(0x0F00)}},
    {"\x1b[27;3;97~", {K(0x1E00)}},
    {"\x1b[13;5u", {K(0x1C0A)}},
    {"\x1b[127;5u", {K(0x0E7F)}},
    {"\x1b[8;5u", {K(0x0E7F)}},
    {"\x1b[27u", {K(0x011B)}},
    {"\x1b[27u\x1b[27u", {K(0x011B), K(0x011B)}},
    {"\x1b[27ua", {K(0x011B), K(0x1E61)}},
    {"\x1b[9;2u", {K(0x0F00)}},
    {"\x1b[9;5u", {kNoWord}},  // Ctrl-Tab
    {"\x1b[97;5u", {K(0x1E01)}},
    {"\x1b[104;5u", {K(0x2308)}},
    {"\x1b[27;5;104~", {K(0x2308)}},
    {"\x1b[27;5;109~", {K(0x320D)}},
    {"\x1b[27;2;65~", {K(0x1E41)}},
    {"\x1b[97;3u", {K(0x1E00)}},
    {"\x1b[97;4u", {K(0x1E00)}},
    {"\x1b[49;3u", {K(0x7800)}},
    {"\x1b[49;4u", {K(0x7800)}},
    {"\x1b[95;3u", {K(0x8200)}},
    {"\x1b[45;3u", {K(0x8200)}},
    {"\x1b[61;3u", {K(0x8300)}},
    {"\x1b[64;5u", {K(0x0300)}},
    {"\x1b[50;5u", {K(0x0300)}},
    {"\x1b[32;5u", {K(0x0300)}},  // Ctrl-Space is Ctrl-@
    {"\x1b[91;5u", {K(0x1A1B)}},
    {"\x1b[97u", {K(0x1E61)}},
    {"\x1b[97;2u", {K(0x1E41)}},
    {"\x1b[49;2u", {K(0x0221)}},
    {"\x1b[97:65;2u", {K(0x1E41)}},
    {"\x1b[97;1;65u", {K(0x1E41)}},
    {"\x1b[233u", {K(0x0082)}},
    // Every key as an escape code, with its text (kitty flags 8 and 16).
    {"\x1b[97;;97u", {K(0x1E61)}},
    {"\x1b[49;2;33u", {K(0x0221)}},
    {"\x1b[101;;233u", {K(0x0082)}},
    {"\x1b[13u", {K(0x1C0D)}},
    {"\x1b[127u", {K(0x0E08)}},
    {"\x1b[9u", {K(0x0F09)}},
    {"\x1b[32;;32u", {K(0x3920)}},
    {"\x1b[97;1:3u", {}},           // release
    {"\x1b[97;1:2u", {K(0x1E61)}},  // repeat
    {"\x1b[57411u", {K(0x372A)}},
    {"\x1b[57411;5u", {kNoWord}},
    {"\x1b[57413u", {K(0x4E2B)}},
    {"\x1b[57412u", {K(0x4A2D)}},
    {"\x1b[57403u", {K(0x4B34)}},
    {"\x1b[57417u", {K(0x4B00)}},
    {"\x1b[57425u", {kIns}},
    {"\x1b[57414;5u", {K(0x1C0A)}},
    {"\x1b[57362u", {kBreak}},
    {"\x1b[57362;5u", {kBreak}},
    {"\x1b[57361;5u", {K(0x7200)}},
    {"\x1b[57441;2u", {}},  // Shift alone
    {"\x1b[?1u", {"kitty reply"}},
    // Reports and sequences that are not keys are dropped.
    {"\x1b[?62;22c", {}},
    {"\x1b[I", {}},
    {"\x1b[200~", {}},
    {"\x1b[99~", {}},
    {"\x1b[2 q", {}},
    // Cut-off or broken sequences.
    {"\x1b[1;5", {K(0x011B), K(0x1A5B), K(0x0231), K(0x273B), K(0x0635)}},
    {"\x1b[1\x1b[A", {K(0x4800)}},
    {"\x1b[\x01", {K(0x1E01)}},
};

TEST(KeyDecoderTest, TerminalBytesToKeyEvents) {
  for (const Case& c : kTerminalCases) {
    KeyDecoder d;
    std::string bytes = c.bytes;
    EXPECT_EQ(Show(d.DecodeAll(bytes)), Show(c.events))
        << "bytes: " << testing::PrintToString(bytes);
  }
  // The NUL byte that Ctrl-@ and Ctrl-Space send.
  KeyDecoder d;
  EXPECT_EQ(Show(d.DecodeAll(std::string("\0", 1))), Show({K(0x0300)}));
}

TEST(KeyDecoderTest, LinuxConsoleApplicationKeypad) {
  // The console's keypad in application mode sends SS3 and a letter for
  // every key, with + - * / as l S R Q. Elsewhere, these are the keypad's
  // comma and F4, F3 and F2.
  const Case cases[] = {
      {"\x1bOl", {K(0x4E2B)}}, {"\x1bOS", {K(0x4A2D)}},
      {"\x1bOR", {K(0x372A)}}, {"\x1bOQ", {K(0x352F)}},
      {"\x1bOM", {K(0x1C0D)}}, {"\x1bOn", {K(0x532E)}},
      {"\x1bOp", {K(0x5230)}}, {"\x1bOy", {K(0x4939)}},
      {"\x1bOP", {K(0x3B00)}}, {"\x1b[24;2~", {K(0x4E2B)}},
  };
  for (const Case& c : cases) {
    KeyDecoder d;
    d.SetLinuxConsole(true);
    EXPECT_EQ(Show(d.DecodeAll(c.bytes)), Show(c.events))
        << "bytes: " << testing::PrintToString(std::string(c.bytes));
  }
  KeyDecoder other;
  EXPECT_EQ(Show(other.DecodeAll("\x1bOl\x1bOS\x1bOR\x1bOQ")),
            Show({K(0x332C), K(0x3E00), K(0x3D00), K(0x3C00)}));
}

TEST(KeyDecoderTest, SequencesArriveInPieces) {
  KeyDecoder d;
  d.Feed("\x1b[1;");
  EXPECT_TRUE(d.Pending());
  KeyEvent e;
  EXPECT_FALSE(d.Next(&e));
  d.Feed("5D\x1b");
  ASSERT_TRUE(d.Next(&e));
  EXPECT_EQ(SeenOf(e), K(0x7300));
  EXPECT_TRUE(d.Pending());  // A lone Esc waits for its timeout.
  EXPECT_FALSE(d.Next(&e));
  d.Timeout();
  ASSERT_TRUE(d.Next(&e));
  EXPECT_EQ(SeenOf(e), K(0x011B));
  EXPECT_FALSE(d.Pending());
  d.Feed("\xe2\x94");
  EXPECT_TRUE(d.Pending());
  d.Feed("\x98");
  ASSERT_TRUE(d.Next(&e));
  EXPECT_EQ(SeenOf(e), K(0x00D9));
}

TEST(KeyDecoderTest, BackspaceByteDecidesWhatBsIs) {
  KeyDecoder d;
  d.SetBackspaceByte(0x08);
  EXPECT_EQ(Show(d.DecodeAll("\x08\x7f")), Show({K(0x0E08), K(0x0E08)}));
  KeyDecoder script(KeyDecoder::Input::kScript);
  EXPECT_EQ(Show(script.DecodeAll("\x08\x7f")), Show({K(0x0E08), K(0x0E08)}));
}

TEST(KeyDecoderTest, ScriptLinesEndWithOneEnter) {
  KeyDecoder d(KeyDecoder::Input::kScript);
  EXPECT_EQ(
      Show(d.DecodeAll("a\nb\rc\r\nd\n\n\r\r")),
      Show({K(0x1E61), K(0x1C0D), K(0x3062), K(0x1C0D), K(0x2E63), K(0x1C0D),
            K(0x2064), K(0x1C0D), K(0x1C0D), K(0x1C0D), K(0x1C0D)}));
  EXPECT_EQ(Show(d.DecodeAll("\x1b[13;5u")), Show({K(0x1C0A)}));
}

TEST(KeyDecoderTest, TerminfoSequencesComeFirst) {
  KeyDecoder d;
  // The Linux console's F1 and Back-Tab (Esc Tab, which would otherwise be
  // two keys), and a terminal whose Home is ESC [ 7 $.
  d.AddSequence("\x1b[[A", KeyEvent::Press(*key::PressNamed("F1")));
  d.AddSequence("\x1b\t", KeyEvent::Press(*key::PressNamed("Shift-Tab")));
  d.AddSequence("\x1b[7$", KeyEvent::Press(*key::PressNamed("Home")));
  EXPECT_EQ(Show(d.DecodeAll("\x1b[[A\x1b\t\x1b[7$\x1b[A")),
            Show({K(0x3B00), K(0x0F00), K(0x4700), K(0x4800)}));
}

// A terminal that reports Alt in its own sequences sends an Esc before a
// key only when the user typed both keys, so from the first such report
// on, an Esc is never Alt. tmux reports Ctrl-Alt, and Alt-Shift with Tab,
// in this form, but it sends Alt alone with a character as an Esc before
// the character, so those reports do not count.
TEST(KeyDecoderTest, AnEscIsNoAltWhereTheTerminalReportsAlt) {
  const struct {
    const char* what;
    bool kitty;
    const char* bytes;
    std::vector<Seen> events;
  } cases[] = {
      {"modifyOtherKeys' Alt-a",
       false,
       "\x1b"
       "x\x1b[27;3;97~\x1bx\x1b\x1b[A",
       {K(0x2D00), K(0x1E00), K(0x011B), K(0x2D78), K(0x011B), K(0x4800)}},
      {"Alt-a in the form of CSI u",
       false,
       "\x1b[97;3u\x1bx",
       {K(0x1E00), K(0x011B), K(0x2D78)}},
      {"Ctrl-Alt-a and Alt-Shift-a do not tell",
       false,
       "\x1b[27;7;97~\x1b[97;4u\x1bx",
       {K(0x1E00), K(0x1E00), K(0x2D00)}},
      {"the kitty protocol",
       true,
       "\x1b"
       "x\x1b\x1b[A\x1b[",
       {K(0x011B), K(0x2D78), K(0x011B), "caps off", K(0x4800), K(0x011B),
        K(0x1A5B)}},
  };
  for (const auto& c : cases) {
    KeyDecoder d;
    d.SetKittyMode(c.kitty);
    EXPECT_EQ(Show(d.DecodeAll(c.bytes)), Show(c.events)) << c.what;
  }
}

TEST(KeyDecoderTest, KittyModeReportsCapsLockChanges) {
  KeyDecoder d;
  d.SetKittyMode(true);
  const Seen on = "caps on";
  const Seen off = "caps off";
  EXPECT_EQ(Show(d.DecodeAll("\x1b[97;65;65u\x1b[98;65;66u\x1b[1;65P"
                             "\x1b[99u")),
            Show({on, K(0x1E41), K(0x3042), K(0x3B00), off, K(0x2E63)}));
  // Without kitty mode the lock bits are ignored.
  KeyDecoder plain;
  EXPECT_EQ(Show(plain.DecodeAll("\x1b[1;65P")), Show({K(0x3B00)}));
}

}  // namespace
}  // namespace pc
