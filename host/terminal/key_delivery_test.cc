#include "host/terminal/key_delivery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/terminal/testing/scripted_port.h"
#include "pc/keys.h"
#include "pc/machine.h"
#include "pc/testing/headless.h"
#include "pc/testing/mem_file_system.h"
#include "pc/testing/recording_printer.h"

namespace pc {
namespace {

using testing::ScriptedPort;

// A machine that receives the keys.
struct Keyboard {
  HeadlessFrontEnd front;
  MemFileSystem files;
  Machine machine{MachineConfig{}, front, files};

  // Takes the keys out of the BIOS buffer as INT 16h AH=00h gives them
  // (AH=10h when extended). AH=01h (AH=11h) checks first, which drops the
  // words that the function does not give.
  std::vector<uint16_t> Take(bool extended = false) {
    std::vector<uint16_t> words;
    const uint8_t look = extended ? 0x11 : 0x01;
    while (machine.keys_waiting() > 0) {
      Regs r;
      r.set_ah(look);
      machine.Int(0x16, r);
      if (r.zf) {
        // Another function comes between, so that no check counts as a
        // wait.
        r.set_ah(0x02);
        machine.Int(0x16, r);
        break;
      }
      r.set_ah(look - 1);
      machine.Int(0x16, r);
      words.push_back(r.ax);
    }
    return words;
  }
};

// Returns the keys that the program's waits get from the script, one wait
// after the other, until the input ends (as AH=00h reads them, or AH=10h).
std::vector<uint16_t> WaitForAll(Keyboard& k, KeyDelivery& keys,
                                 bool extended = false) {
  std::vector<uint16_t> words;
  for (;;) {
    if (keys.Deliver(k.machine, false)) {
      std::vector<uint16_t> got = k.Take(extended);
      words.insert(words.end(), got.begin(), got.end());
      continue;
    }
    if (keys.Read(keys.WaitTimeout()) == KeyDelivery::Fill::kEnded) {
      keys.Flush();
      while (keys.Deliver(k.machine, false)) {
      }
      std::vector<uint16_t> got = k.Take(extended);
      words.insert(words.end(), got.begin(), got.end());
      return words;
    }
  }
}

// Does the same from the start of a front end's life.
std::vector<uint16_t> WaitForAll(ScriptedPort& port, KeyDecoder::Input input,
                                 bool extended = false) {
  Keyboard k;
  KeyDelivery keys(port, input);
  return WaitForAll(k, keys, extended);
}

TEST(KeyDeliveryTest, ALoneEscWaitsFiftyMillisecondsForTheRest) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, std::string>> typed;  // at ms, bytes
    std::vector<uint16_t> want;
  };
  const Case cases[] = {
      {"x 49 ms after Esc: Alt-X", {{0, "\x1b"}, {49, "x"}}, {0x2D00}},
      {"x 51 ms after Esc: Esc, then x",
       {{0, "\x1b"}, {51, "x"}},
       {key::kEsc, 0x2D78}},
      {"a sequence in two pieces", {{0, "\x1b["}, {30, "A"}}, {key::kUp}},
      // Alt-[, which the 84-key keyboard did not have, then A.
      {"a sequence cut off", {{0, "\x1b["}, {80, "A"}}, {0x1E41}},
      {"Esc at the very end", {{0, "ab\x1b"}}, {0x1E61, 0x3062, key::kEsc}},
  };
  for (const Case& c : cases) {
    ScriptedPort port;
    for (const auto& [at, bytes] : c.typed) port.At(at).Type(bytes);
    EXPECT_EQ(WaitForAll(port, KeyDecoder::Input::kTerminal), c.want) << c.what;
  }
}

// Whether an Esc and what follows it are one key (Alt with a key, or a
// sequence) is decided by when the bytes arrived, as the checks of the
// terminal's queue found them, however late the program reads them. Here
// the program is busy for its first second. It checks the queue every
// 10 ms (as a BIOS call does), or not at all. It may also take a key by
// checking for one (AH=01h) at the times given. Then it waits for keys.
TEST(KeyDeliveryTest, BytesBelongTogetherByWhenTheyArrived) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, std::string>> typed;  // at ms, bytes
    bool watched;
    std::vector<int> reads;  // at ms, a key taken by a check
    std::vector<uint16_t> want;
  };
  const Case cases[] = {
      {"x 300 ms after Esc",
       {{15, "\x1b"}, {315, "x"}},
       true,
       {},
       {key::kEsc, 0x2D78}},
      {"x 40 ms after Esc", {{15, "\x1b"}, {55, "x"}}, true, {}, {0x2D00}},
      {"Alt-X as terminals send it", {{15, "\x1bx"}}, true, {}, {0x2D00}},
      {"Up 300 ms after Esc",
       {{15, "\x1b"}, {315, "\x1b[A"}},
       true,
       {},
       {key::kEsc, key::kUp}},
      {"Esc, Esc and Up, 300 ms apart",
       {{15, "\x1b"}, {315, "\x1b"}, {615, "\x1b[A"}},
       true,
       {},
       {key::kEsc, key::kEsc, key::kUp}},
      {"a sequence in pieces 30 ms apart",
       {{15, "\x1b["}, {45, "1;5"}, {75, "D"}},
       true,
       {},
       {0x7300}},
      // Alt-[, which the 84-key keyboard did not have, then A.
      {"a sequence cut off", {{15, "\x1b["}, {95, "A"}}, true, {}, {0x1E41}},
      {"Esc alone", {{15, "\x1b"}}, true, {}, {key::kEsc}},
      {"Esc taken by a look, x 300 ms later",
       {{15, "\x1b"}, {315, "x"}},
       false,
       {20, 320},
       {key::kEsc, 0x2D78}},
      {"Esc taken by a look, x 300 ms later, unwatched",
       {{15, "\x1b"}, {315, "x"}},
       false,
       {20},
       {key::kEsc, 0x2D78}},
      // Bytes that no check saw apart count as having come together, as a
      // terminal sends Alt.
      {"x 300 ms after Esc, unwatched",
       {{15, "\x1b"}, {315, "x"}},
       false,
       {},
       {0x2D00}},
  };
  for (const Case& c : cases) {
    ScriptedPort port;
    for (const auto& [at, bytes] : c.typed) port.At(at).Type(bytes);
    Keyboard k;
    KeyDelivery keys(port, KeyDecoder::Input::kTerminal);
    std::vector<uint16_t> words;
    for (int ms = 10; ms <= 1000; ms += 10) {
      port.Pass(10);
      if (c.watched) keys.Watch();
      for (int at : c.reads) {
        if (at != ms) continue;
        keys.Read(0);
        while (keys.Deliver(k.machine, false)) {
          std::vector<uint16_t> got = k.Take();
          words.insert(words.end(), got.begin(), got.end());
        }
      }
    }
    std::vector<uint16_t> rest = WaitForAll(k, keys);
    words.insert(words.end(), rest.begin(), rest.end());
    EXPECT_EQ(words, c.want) << c.what;
  }
}

// Keys reach the machine as presses. AH=10h reads the enhanced keyboard's
// words, and AH=00h reads the 84-key keyboard's words, without those for
// keys that the 84-key keyboard did not have.
TEST(KeyDeliveryTest, PressesGiveTheEnhancedWordsAndTheStandardOnes) {
  const struct {
    const char* what;
    const char* bytes;
    std::vector<uint16_t> extended, standard;
  } cases[] = {
      {"Up, Ctrl-Left", "\x1b[A\x1b[1;5D", {0x48E0, 0x73E0}, {0x4800, 0x7300}},
      {"Ctrl-Up, Ctrl-Down", "\x1b[1;5A\x1b[1;5B", {0x8DE0, 0x91E0}, {}},
      {"Ctrl-Ins, Ctrl-Del", "\x1b[2;5~\x1b[3;5~", {0x92E0, 0x93E0}, {}},
      {"Alt-Up, Alt-End", "\x1b[1;3A\x1b[1;3F", {0x9800, 0x9F00}, {}},
      {"Alt-Backspace, Alt-Enter",
       "\x1b[27;3;127~\x1b[27;3;13~",
       {0x0E00, 0x1C00},
       {}},
      {"Ctrl-Tab, Alt-Tab", "\x1b[9;5u\x1b[9;3u", {0x9400, 0xA500}, {}},
      {"Alt-Esc", "\x1b[27;3u", {0x0100}, {}},
      {"Alt-keypad-Enter, Ctrl-keypad-*",
       "\x1b[57414;3u\x1bO5j",
       {0xA600, 0x9600},
       {}},
      {"Alt-; Alt-/", "\x1b;\x1b/", {0x2700, 0x3500}, {}},
      {"Ctrl-1, Ctrl-=, Ctrl-.", "\x1b[49;5u\x1b[61;5u\x1b[46;5u", {}, {}},
      {"keypad 5 without Num Lock", "\x1b[E", {0x4C00}, {}},
      {"keypad Enter and /",
       "\x1bOM\x1bOo",
       {0xE00D, 0xE02F},
       {0x1C0D, 0x352F}},
      {"keypad 1, and with Shift",
       "\x1bOq\x1bO2q",
       {0x4F31, 0x4F31},
       {0x4F31, 0x4F31}},
      {"kitty: keypad End, and with Shift",
       "\x1b[57424u\x1b[57424;2u",
       {0x4F00, 0x4F00},
       {0x4F00, 0x4F00}},
      {"Alt-A, Ctrl-Alt-A",
       "\x1b"
       "a\x1b\x01",
       {0x1E00, 0x1E00},
       {0x1E00, 0x1E00}},
  };
  for (const auto& c : cases) {
    for (bool extended : {true, false}) {
      ScriptedPort port;
      port.Type(c.bytes);
      EXPECT_EQ(WaitForAll(port, KeyDecoder::Input::kTerminal, extended),
                extended ? c.extended : c.standard)
          << c.what << (extended ? ", AH=10h" : ", AH=00h");
    }
  }
}

// Ctrl-Alt-P is PrtSc in every form that a terminal sends it in (Esc and
// Ctrl-P, modifyOtherKeys, kitty), and so is kitty's own PrtSc: each one
// prints the screen and gives no key word. Alt-P and Ctrl-Alt-Shift-P stay
// what they are.
TEST(KeyDeliveryTest, CtrlAltPAndPrtScPrintTheScreen) {
  const struct {
    const char* what;
    const char* bytes;
    size_t prints;
    std::vector<uint16_t> words;
  } cases[] = {
      {"Esc Ctrl-P", "\x1b\x10", 1, {}},
      {"modifyOtherKeys", "\x1b[27;7;112~", 1, {}},
      {"kitty", "\x1b[112;7u", 1, {}},
      {"kitty's PrtSc and Shift-PrtSc", "\x1b[57361u\x1b[57361;2u", 2, {}},
      {"Alt-P", "\x1bp", 0, {0x1900}},
      {"Ctrl-Alt-Shift-P", "\x1b[112;8u", 0, {0x1900}},
  };
  for (const auto& c : cases) {
    ScriptedPort port;
    port.Type(c.bytes);
    Keyboard k;
    testing::RecordingPrinter printer;
    k.machine.AttachPrinter(&printer);
    KeyDelivery keys(port, KeyDecoder::Input::kTerminal);
    std::vector<uint16_t> words;
    while (keys.Read(0) != KeyDelivery::Fill::kEnded || keys.ready()) {
      if (keys.Deliver(k.machine, false)) {
        std::vector<uint16_t> got = k.Take();
        words.insert(words.end(), got.begin(), got.end());
      }
      if (port.unread().empty() && !keys.ready() && !keys.pending()) break;
    }
    EXPECT_EQ(printer.prints.size(), c.prints) << c.what;
    EXPECT_EQ(words, c.words) << c.what;
  }
}

// From a terminal, each read takes one key, byte by byte. The keys after
// it stay in the terminal's input queue, in order.
TEST(KeyDeliveryTest, EachReadTakesOneKeyAndLeavesTheRest) {
  ScriptedPort port;
  port.Type("ab\x1b[Ac");
  Keyboard k;
  KeyDelivery keys(port, KeyDecoder::Input::kTerminal);
  const std::string left[] = {"b\x1b[Ac", "\x1b[Ac", "c", ""};
  const uint16_t words[] = {0x1E61, 0x3062, key::kUp, 0x2E63};
  for (int i = 0; i < 4; ++i) {
    keys.Read(0);
    EXPECT_EQ(port.unread(), left[i]) << i;
    ASSERT_TRUE(keys.Deliver(k.machine, false)) << i;
    EXPECT_EQ(k.Take(), std::vector<uint16_t>{words[i]}) << i;
  }
}

// All of a script's bytes belong to the program: one read takes all there
// is, and each wait gets one key.
TEST(KeyDeliveryTest, AScriptIsReadWholeAndDeliveredAKeyAWait) {
  ScriptedPort port;
  port.Type("ab\r\nc\n");
  Keyboard k;
  KeyDelivery keys(port, KeyDecoder::Input::kScript);
  keys.Read(-1);
  EXPECT_EQ(port.unread(), "");
  std::vector<uint16_t> words;
  while (keys.Deliver(k.machine, false)) {
    std::vector<uint16_t> got = k.Take();
    ASSERT_EQ(got.size(), 1u);
    words.push_back(got[0]);
  }
  EXPECT_EQ(words, (std::vector<uint16_t>{0x1E61, 0x3062, key::kEnter, 0x2E63,
                                          key::kEnter}));
}

TEST(KeyDeliveryTest, CapsLockByToggleSwapsTheCaseOfLetters) {
  ScriptedPort port;
  // F11 switches Caps Lock on, then a, Shift-B and 1; F11 switches it off,
  // then a.
  port.Type("\x1b[23~aB1\x1b[23~a");
  EXPECT_EQ(WaitForAll(port, KeyDecoder::Input::kTerminal),
            (std::vector<uint16_t>{0x1E41, 0x3062, 0x0231, 0x1E61}));
}

// A terminal that speaks the kitty protocol reports its own Caps Lock with
// each key. The flag follows the terminal's state, and the text that the
// terminal typed does not have its case swapped again.
TEST(KeyDeliveryTest, KittysCapsLockSetsTheFlag) {
  ScriptedPort port;
  // The answer to the query, then A with Caps Lock (modifiers 1 + 64), then
  // a without.
  port.Type("\x1b[?1u\x1b[97;65;65u\x1b[97u");
  Keyboard k;
  KeyDelivery keys(port, KeyDecoder::Input::kTerminal);
  keys.OnKittyReply([] {});
  std::vector<std::pair<uint16_t, bool>> got;
  while (keys.Read(0) != KeyDelivery::Fill::kEnded && port.unread() != "") {
    while (keys.Deliver(k.machine, false)) {
      bool caps = (k.machine.keyboard_flags() & 0x40) != 0;
      got.emplace_back(k.Take()[0], caps);
    }
  }
  while (keys.Deliver(k.machine, false)) {
    bool caps = (k.machine.keyboard_flags() & 0x40) != 0;
    got.emplace_back(k.Take()[0], caps);
  }
  EXPECT_EQ(got, (std::vector<std::pair<uint16_t, bool>>{{0x1E41, true},
                                                         {0x1E61, false}}));
}

// While the screen cannot be shown, no key reaches the program. Ctrl-C and
// Ctrl-\ end the run, and the kitty protocol's answer is still taken.
TEST(KeyDeliveryTest, ATooSmallWindowDropsKeysButCtrlCEndsTheRun) {
  for (const char* way_out : {"\x03", "\x1c"}) {
    ScriptedPort port;
    port.Type(std::string("x\x1b[?1u\x1b[A") + way_out + "y");
    Keyboard k;
    KeyDelivery keys(port, KeyDecoder::Input::kTerminal);
    int answered = 0;
    keys.OnKittyReply([&] { ++answered; });
    try {
      for (int i = 0; i < 20; ++i) {
        keys.Read(0);
        EXPECT_FALSE(keys.Deliver(k.machine, true));
      }
      ADD_FAILURE() << "not ended";
    } catch (const PowerOff& off) {
      EXPECT_EQ(off.status, 130);
      EXPECT_EQ(off.reason, "");
    }
    EXPECT_EQ(k.machine.keys_waiting(), 0u);
    EXPECT_EQ(answered, 1);
    // Nothing was read past the key that ended the run.
    EXPECT_EQ(port.unread(), "y");
  }
}

}  // namespace
}  // namespace pc
