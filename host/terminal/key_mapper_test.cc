#include "host/terminal/key_mapper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/terminal/key_stand_ins.h"

namespace pc {
namespace {

using T = KeyToken;

// Returns the names of a token's events (pc::key::Name for the presses).
std::vector<std::string> Names(KeyMapper& m, const KeyToken& token) {
  std::vector<std::string> names;
  for (const KeyEvent& e : m.Map(token)) names.push_back(Describe(e));
  return names;
}

struct Case {
  KeyToken token;
  std::vector<std::string> names;
};

void ExpectNames(KeyMapper& m, const Case& c) {
  EXPECT_EQ(Names(m, c.token), c.names) << "token: " << Describe(c.token);
}

// Tokens as xterm, tmux, rxvt and kitty send them, and the keys pressed.
TEST(KeyMapperTest, TokensToKeyPresses) {
  const Case cases[] = {
      // Characters and control characters.
      {T::Char('a'), {"A"}},
      {T::Char('A'), {"Shift-A"}},
      {T::Char('!'), {"Shift-1"}},
      {T::Char('~'), {"Shift-`"}},
      {T::Char(' '), {"Space"}},
      {T::Char(0x01), {"Ctrl-A"}},
      {T::Char(0x00), {"Ctrl-2"}},
      {T::Char(0x1C), {"Ctrl-\\"}},
      {T::Char(0x1F), {"Ctrl--"}},
      {T::Char('\r'), {"Enter"}},
      {T::Char('\n'), {"Ctrl-Enter"}},
      {T::Char('\t'), {"Tab"}},
      {T::Char(0x7F), {"Backspace"}},
      {T::Char(0x08), {"Ctrl-Backspace"}},
      {T::Char(0x1B), {"Esc"}},
      // Beyond ASCII: the PC's character, typed with Alt on the keypad.
      {T::Char(0xE9), {"Character 82h"}},
      {T::Char(0x263A), {"Character 01h"}},
      {T::Char(0x20AC), {}},
      {T::Byte(0xE9), {"Character E9h"}},
      // Alt as an Esc before the key, including keys that had no Alt form
      // on the 84-key keyboard.
      {T::Char('a', true), {"Alt-A"}},
      {T::Char('X', true), {"Alt-Shift-X"}},
      {T::Char('+', true), {"Alt-Shift-="}},
      {T::Char(';', true), {"Alt-;"}},
      {T::Char('[', true), {"Alt-["}},
      {T::Char('/', true), {"Alt-/"}},
      {T::Char('\r', true), {"Alt-Enter"}},
      {T::Char('\t', true), {"Alt-Tab"}},
      {T::Char(0x7F, true), {"Alt-Backspace"}},
      {T::Csi("A", true), {"Alt-Up"}},
      {T::Ss3("j", true), {"Alt-Keypad *"}},
      // The grey cursor keys, with the shift keys as the terminal reports
      // them.
      {T::Csi("A"), {"Up"}},
      {T::Ss3("B"), {"Down"}},
      {T::Csi("1;2A"), {"Shift-Up"}},
      {T::Csi("1;5A"), {"Ctrl-Up"}},
      {T::Csi("1;5B"), {"Ctrl-Down"}},
      {T::Csi("1;6D"), {"Ctrl-Shift-Left"}},
      {T::Csi("1;3C"), {"Alt-Right"}},
      {T::Csi("1;3H"), {"Alt-Home"}},
      {T::Csi("4~"), {"End"}},
      {T::Csi("6;5~"), {"Ctrl-PgDn"}},
      {T::Csi("2~"), {"Ins"}},
      {T::Csi("2;5~"), {"Ctrl-Ins"}},
      {T::Csi("3;5~"), {"Ctrl-Del"}},
      {T::Csi("3;3~"), {"Alt-Del"}},
      {T::Csi("Z"), {"Shift-Tab"}},
      // rxvt's forms.
      {T::Csi("a"), {"Shift-Up"}},
      {T::Ss3("d"), {"Ctrl-Left"}},
      {T::Csi("7^"), {"Ctrl-Home"}},
      {T::Csi("2$"), {"Shift-Ins"}},
      // The keypad: its digits with Num Lock, which Shift reverses; keypad 5
      // without Num Lock; and the grey / and Enter.
      {T::Ss3("q"), {"Keypad 1 (Num Lock on)"}},
      {T::Ss3("2q"), {"Shift-Keypad 1 (Num Lock off)"}},
      {T::Ss3("5q"), {"Ctrl-Keypad 1 (Num Lock on)"}},
      {T::Ss3("n"), {"Keypad . (Num Lock on)"}},
      {T::Csi("E"), {"Keypad 5 (Num Lock off)"}},
      {T::Csi("1;2E"), {"Shift-Keypad 5 (Num Lock on)"}},
      {T::Ss3("j"), {"Keypad *"}},
      {T::Ss3("5j"), {"Ctrl-Keypad *"}},
      {T::Csi("1;5j"), {"Ctrl-Keypad *"}},
      {T::Ss3("2m"), {"Shift-Keypad -"}},
      {T::Ss3("o"), {"Keypad /"}},
      {T::Ss3("M"), {"Keypad Enter"}},
      {T::Ss3("3M"), {"Alt-Keypad Enter"}},
      {T::Ss3("l"), {","}},
      {T::Ss3("X"), {"="}},
      {T::Csi("j"), {}},
      // Function keys.
      {T::Ss3("P"), {"F1"}},
      {T::Ss3("2P"), {"Shift-F1"}},
      {T::Csi("1;3P"), {"Alt-F1"}},
      {T::Csi("15;2~"), {"Shift-F5"}},
      {T::Csi("21;7~"), {"Ctrl-Alt-F10"}},
      {T::Csi("11~"), {"F1"}},
      // F11 and F12 stand in for other keys, whatever they come with.
      {T::Csi("23~"), {"Caps Lock"}},
      {T::Csi("23;3~"), {"Caps Lock"}},
      {T::Csi("23;5~"), {"Ctrl-PrtSc"}},
      {T::Csi("23;2~"), {"Keypad -"}},
      {T::Csi("23$"), {"Keypad -"}},
      {T::Csi("23;6~"), {"Keypad *"}},
      {T::Csi("23@"), {"Keypad *"}},
      {T::Csi("24;2~"), {"Keypad +"}},
      {T::Csi("24~"), {"Ctrl-Break"}},
      {T::Csi("24;5~"), {"Ctrl-Break"}},
      // modifyOtherKeys and kitty say which key was pressed, so Ctrl and
      // Alt work with keys that the terminal cannot send otherwise.
      {T::Csi("27;5;49~"), {"Ctrl-1"}},
      {T::Csi("27;5;61~"), {"Ctrl-="}},
      {T::Csi("59;5u"), {"Ctrl-;"}},
      {T::Csi("39;5u"), {"Ctrl-'"}},
      {T::Csi("92;5u"), {"Ctrl-\\"}},
      {T::Csi("96;5u"), {"Ctrl-`"}},
      {T::Csi("44;5u"), {"Ctrl-,"}},
      {T::Csi("46;5u"), {"Ctrl-."}},
      {T::Csi("47;5u"), {"Ctrl-/"}},
      {T::Csi("9;5u"), {"Ctrl-Tab"}},
      {T::Csi("9;3u"), {"Alt-Tab"}},
      {T::Csi("9;2u"), {"Shift-Tab"}},
      {T::Csi("27;3u"), {"Alt-Esc"}},
      {T::Csi("13;3u"), {"Alt-Enter"}},
      {T::Csi("13;5u"), {"Ctrl-Enter"}},
      {T::Csi("127;3u"), {"Alt-Backspace"}},
      {T::Csi("27;5;127~"), {"Ctrl-Backspace"}},
      {T::Csi("93;3u"), {"Alt-]"}},
      {T::Csi("39;3u"), {"Alt-'"}},
      {T::Csi("97;5u"), {"Ctrl-A"}},
      {T::Csi("104;5u"), {"Ctrl-H"}},
      {T::Csi("27;3;97~"), {"Alt-A"}},
      {T::Csi("49;4u"), {"Alt-Shift-1"}},
      {T::Csi("95;3u"), {"Alt-Shift--"}},
      {T::Csi("64;5u"), {"Ctrl-Shift-2"}},
      {T::Csi("97:65;2u"), {"Shift-A"}},
      {T::Csi("27;2;65~"), {"Shift-A"}},
      {T::Csi("97;1;65u"), {"Shift-A"}},
      {T::Csi("49;2;33u"), {"Shift-1"}},
      {T::Csi("101;;233u"), {"Character 82h"}},
      {T::Csi("233u"), {"Character 82h"}},
      {T::Csi("97;1:2u"), {"A"}},
      {T::Csi("97;1:3u"), {}},  // a release
      // kitty's keypad codes: the keypad's keys, not the grey ones.
      {T::Csi("57400u"), {"Keypad 1 (Num Lock on)"}},
      {T::Csi("57424u"), {"Keypad 1 (Num Lock off)"}},
      {T::Csi("57424;2u"), {"Shift-Keypad 1 (Num Lock on)"}},
      {T::Csi("57417u"), {"Keypad 4 (Num Lock off)"}},
      {T::Csi("57425u"), {"Keypad 0 (Num Lock off)"}},
      {T::Csi("57427u"), {"Keypad 5 (Num Lock off)"}},
      {T::Csi("57411;5u"), {"Ctrl-Keypad *"}},
      {T::Csi("57414;3u"), {"Alt-Keypad Enter"}},
      {T::Csi("57410u"), {"Keypad /"}},
      {T::Csi("57362u"), {"Ctrl-Break"}},
      {T::Csi("57361;5u"), {"Ctrl-PrtSc"}},
      {T::Csi("57441;2u"), {}},  // Shift alone
      // Reports and sequences that are not keys.
      {T::Csi("?1u"), {"kitty reply"}},
      {T::Csi("?62;22c"), {}},
      {T::Csi("I"), {}},
      {T::Csi("M"), {}},
      {T::Csi("200~"), {}},
      {T::Csi("2 q"), {}},
  };
  for (const Case& c : cases) {
    KeyMapper m;
    ExpectNames(m, c);
  }
}

// Returns which presses are characters as typed, whose case the terminal's
// Caps Lock has already given.
TEST(KeyMapperTest, CharactersAreTypedKeysAreNot) {
  const struct {
    KeyToken token;
    bool typed;
  } cases[] = {
      {T::Char('A'), true},        {T::Char(0xE9), true},
      {T::Byte(0xE9), true},       {T::Csi("97;1;65u"), true},
      {T::Char('a', true), false}, {T::Char(0x01), false},
      {T::Csi("97;2u"), false},    {T::Csi("1;5D"), false},
  };
  for (const auto& c : cases) {
    KeyMapper m;
    std::vector<KeyEvent> events = m.Map(c.token);
    ASSERT_EQ(events.size(), 1u) << Describe(c.token);
    EXPECT_EQ(events[0].typed, c.typed) << Describe(c.token);
  }
}

TEST(KeyMapperTest, KittyModeTakesTheLocksFromTheModifiers) {
  KeyMapper m;
  m.SetKittyMode(true);
  // The modifier parameter is 1 plus the bits of Shift (1), Caps Lock (64)
  // and Num Lock (128). Caps Lock is reported when it changes, and Num Lock
  // comes with the keypad's keys.
  const Case cases[] = {
      {T::Csi("97;65;65u"), {"Caps Lock reported on", "Shift-A"}},
      {T::Csi("1;65P"), {"F1"}},
      {T::Csi("57424;130u"),
       {"Caps Lock reported off", "Shift-Keypad 1 (Num Lock on)"}},
      {T::Csi("57400;2u"), {"Shift-Keypad 1 (Num Lock off)"}},
      {T::Csi("57400;129u"), {"Keypad 1 (Num Lock on)"}},
      {T::Csi("1;129E"), {"Keypad 5 (Num Lock on)"}},
  };
  for (const Case& c : cases) ExpectNames(m, c);
  // Without kitty mode, the lock bits are ignored.
  KeyMapper plain;
  ExpectNames(plain, {T::Csi("1;65P"), {"F1"}});
}

TEST(KeyMapperTest, ScriptLinesAndBackspace) {
  KeyMapper script(KeyInput::kScript);
  const Case cases[] = {
      {T::Char('\r'), {"Enter"}},     {T::Char('\n'), {}},
      {T::Char('\n'), {"Enter"}},     {T::Char('\r'), {"Enter"}},
      {T::Char('a'), {"A"}},          {T::Char('\n'), {"Enter"}},
      {T::Char(0x08), {"Backspace"}}, {T::Char(0x7F), {"Backspace"}},
  };
  for (const Case& c : cases) ExpectNames(script, c);
  KeyMapper bs;
  bs.SetBackspaceByte(0x08);
  ExpectNames(bs, {T::Char(0x08), {"Backspace"}});
}

TEST(KeyMapperTest, ListedSequencesAndTheLinuxConsole) {
  KeyMapper m;
  EXPECT_EQ(m.AddListed(KeyEvent::Press(*key::PressNamed("F1"))), 0u);
  EXPECT_EQ(m.AddListed(KeyEvent::Press(*key::PressNamed("Home"))), 1u);
  ExpectNames(m, {T::Listed(1), {"Home"}});
  ExpectNames(m, {T::Listed(0, true), {"Alt-F1"}});
  ExpectNames(m, {T::Listed(2), {}});
  // The console's application keypad sends + - * / as SS3 l S R Q, which
  // elsewhere are the keypad's comma and F4, F3 and F2.
  KeyMapper console;
  console.SetLinuxConsole(true);
  const Case cases[] = {
      {T::Ss3("l"), {"Keypad +"}}, {T::Ss3("S"), {"Keypad -"}},
      {T::Ss3("R"), {"Keypad *"}}, {T::Ss3("Q"), {"Keypad /"}},
      {T::Ss3("P"), {"F1"}},
  };
  for (const Case& c : cases) ExpectNames(console, c);
  ExpectNames(m, {T::Ss3("S"), {"F4"}});
}

TEST(KeyMapperTest, StandInsOfF11AndF12) {
  struct StandIn {
    int n;
    const char* held;  // a name prefix
    const char* stands_for;
  };
  auto expect = [](const StandIn& c, FunctionKeyLayout layout) {
    std::string f = std::string(c.held) + "F" + std::to_string(c.n);
    std::optional<KeyPress> held = key::PressNamed(f);
    ASSERT_TRUE(held) << f;
    EXPECT_EQ(key::Name(FunctionKeyStandIn(c.n, held->held, layout)),
              c.stands_for)
        << f;
  };
  const StandIn twelve[] = {
      {11, "", "Caps Lock"},           {11, "Alt-", "Caps Lock"},
      {11, "Ctrl-", "Ctrl-PrtSc"},     {11, "Ctrl-Alt-", "Ctrl-PrtSc"},
      {11, "Shift-", "Keypad -"},      {11, "Right Shift-", "Keypad -"},
      {11, "Ctrl-Shift-", "Keypad *"}, {12, "", "Ctrl-Break"},
      {12, "Ctrl-", "Ctrl-Break"},     {12, "Alt-", "Ctrl-Break"},
      {12, "Shift-", "Keypad +"},      {12, "Ctrl-Shift-", "Keypad +"},
  };
  for (const StandIn& c : twelve) expect(c, FunctionKeyLayout::kTwelveKeys);
  // In the VT220 layout, only the forms with Shift stand in for other keys.
  // Without Shift, F11 and F12 are the PC's own.
  const StandIn vt220[] = {
      {11, "Shift-", "Keypad -"},
      {12, "Shift-", "Keypad +"},
      {11, "Ctrl-Shift-", "Keypad *"},
      {12, "Ctrl-Shift-", "Ctrl-Break"},
      {11, "Alt-Shift-", "Caps Lock"},
      {12, "Alt-Shift-", "Ctrl-PrtSc"},
      {11, "", "F11"},
      {12, "Ctrl-", "Ctrl-F12"},
      {11, "Alt-", "Alt-F11"},
  };
  for (const StandIn& c : vt220) expect(c, FunctionKeyLayout::kVt220);
}

}  // namespace
}  // namespace pc
