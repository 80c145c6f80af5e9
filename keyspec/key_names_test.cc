/*
 * Checks how keys and produced codes are turned into text, and how script names are turned back
 * into keys. The checks on menu names write through KeyNames to a disk file and compare the text
 * that lands there. Line descriptions run from one case table twice, once to a file and once to
 * the screen during a listing, because the two layouts differ. Script names need no console, so
 * those tests call the free functions directly and follow each name back to its key code.
 */
#include "keyspec/key_names.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "keyspec/testing/keyspec_rig.h"

namespace keyspec {
namespace {

// Each test gets its own rig, so a mode change made in one test does not reach another.
class KeyNamesTest : public ::testing::Test {
 protected:
  // Returns what write puts into a disk file, without the closing 1Ah.
  std::string OnFile(const std::function<void(console::TextFile&)>& write) {
    console::TextFile f(r_.console.machine);
    f.Assign("NAMES.TXT");
    // Many calls reuse the same file name, up to 421 times in one test. GetText returns the whole
    // file, so the result holds one name only because opening for writing starts the file over.
    f.OpenForWriting();
    write(f);
    f.Close();
    std::string text = r_.console.files.GetText("NAMES.TXT");
    // The test for empty text comes first because back() must not be called on an empty string.
    if (!text.empty() && text.back() == '\x1A') text.pop_back();
    return text;
  }
  // Within the fixture's tests this hides the free function keyspec::CodeName, so the cases
  // exercise KeyNames::WriteCodeName. It takes an int so that loops can run through FFh without
  // wrapping around.
  std::string CodeName(int code) {
    return OnFile([&](console::TextFile& f) {
      names().WriteCodeName(static_cast<ProducedCode>(code), f);
    });
  }
  std::string KeyName(int key) {
    return OnFile([&](console::TextFile& f) {
      names().WriteKeyName(static_cast<KeyCode>(key), f);
    });
  }
  std::string Description(int key, bool& userDefined) {
    return OnFile([&](console::TextFile& f) {
      names().WriteKeyDescription(static_cast<KeyCode>(key), userDefined, f);
    });
  }
  KeyNames& names() { return r_.editor.names(); }

  testing::KeyspecRig r_;
};

// The rows sit mostly at the edges of ranges, where an off-by-one error would show: 7Eh, 7Fh and
// 80h, DEh and DFh, or F1h and F2h. The PF keys count up from EAh, so F1h is EAh + 7 and must give
// <PF8>.
TEST_F(KeyNamesTest, CodeNames) {
  const std::pair<int, const char*> cases[] = {
      {0x00, "<NUL>"},
      {0x01, "<Ctrl-A>"},
      {0x06, "<Ctrl-F>"},
      {0x07, "<BEL>"},
      {0x08, "<BACKSPACE>"},
      {0x09, "<TAB>"},
      {0x0A, "<LINE FEED>"},
      {0x0B, "<Ctrl-K>"},
      {0x0C, "<Ctrl-L>"},
      {0x0D, "<NEW LINE>"},
      {0x0E, "<Ctrl-N>"},
      {0x1A, "<Ctrl-Z>"},
      {0x1B, "<ESC>"},
      {0x1C, "<Ctrl-\\>"},
      {0x1D, "<Ctrl-]>"},
      {0x1F, "<Ctrl-_>"},
      {0x20, " "},
      {0x41, "A"},
      {0x3E, ">"},
      {0x7E, "~"},
      {0x7F, "<DEL>"},
      {0x80, "<NO-OP>"},
      {0xDE, "<NO-OP>"},
      {0xDF, "<WAIT>"},
      {0xE0, "<SKIP>"},
      {0xE1, "<BREAK>"},
      {0xE2, "<INS LINE>"},
      {0xE3, "<DEL LINE>"},
      {0xE4, "<DEL CHAR>"},
      {0xE5, "<SEND LINE>"},
      {0xE6, "<SEND>"},
      {0xE7, "<ERASE INPUT>"},
      {0xE8, "<CLEAR>"},
      {0xE9, "<ERASE EOS>"},
      {0xEA, "<PF1>"},
      {0xF1, "<PF8>"},
      {0xF2, "<NO-OP>"},
      {0xF3, "<BACK TAB>"},
      {0xF4, "<MENU>"},
      {0xF5, "<UNLOCK>"},
      {0xF6, "<INS>"},
      {0xF7, "<ERASE EOL/EOF>"},
      {0xF8, "<DOWN>"},
      {0xF9, "<UP>"},
      {0xFA, "<RIGHT>"},
      {0xFB, "<LEFT>"},
      {0xFC, "<HOME CURSOR>"},
      {0xFD, "<NO-OP>"},
      {0xFE, "<NO-OP>"},
      {0xFF, "<NO-OP>"},
  };
  for (const auto& [code, name] : cases) {
    EXPECT_EQ(CodeName(code), name) << std::hex << code;
  }
}

// Function keys come in runs of ten, checked at both ends: 54h is <Shift-F1> and 54h + 9 = 5Dh is
// <Shift-F10>. In the rows 85h..A3h the key code less 84h is the control code that the name
// belongs to: 8Bh gives 07h, <BEL>, and 91h gives 0Dh, <Enter>. A4h lies past that run and has a
// name of its own.
TEST_F(KeyNamesTest, KeyNames) {
  const std::pair<int, const char*> cases[] = {
      {0x00, "<Ctrl-Break>"},
      {0x01, "<NO-OP>"},
      {0x03, "<Ctrl-@>"},
      {0x0F, "<Back Tab>"},
      {0x10, "<Alt-Q>"},
      {0x11, "<Alt-W>"},
      {0x19, "<Alt-P>"},
      {0x1A, "<NO-OP>"},
      {0x1E, "<Alt-A>"},
      {0x1F, "<Alt-S>"},
      {0x26, "<Alt-L>"},
      {0x2C, "<Alt-Z>"},
      {0x32, "<Alt-M>"},
      {0x33, "<NO-OP>"},
      {0x37, "<PrtSc>"},
      {0x3B, "<F1>"},
      {0x44, "<F10>"},
      {0x45, "<NO-OP>"},
      {0x47, "<Home>"},
      {0x48, "<Up>"},
      {0x49, "<PgUp>"},
      {0x4A, "-"},
      {0x4B, "<Left>"},
      {0x4D, "<Right>"},
      {0x4E, "+"},
      {0x4F, "<End>"},
      {0x50, "<Down>"},
      {0x51, "<PgDn>"},
      {0x52, "<Ins>"},
      {0x53, "<Del>"},
      {0x54, "<Shift-F1>"},
      {0x5D, "<Shift-F10>"},
      {0x5E, "<Ctrl-F1>"},
      {0x67, "<Ctrl-F10>"},
      {0x68, "<Alt-F1>"},
      {0x71, "<Alt-F10>"},
      {0x72, "<Ctrl-PrtSc>"},
      {0x73, "<Ctrl-Left>"},
      {0x74, "<Ctrl-Right>"},
      {0x75, "<Ctrl-End>"},
      {0x76, "<Ctrl-PgDn>"},
      {0x77, "<Ctrl-Home>"},
      {0x78, "<Alt-1>"},
      {0x80, "<Alt-9>"},
      {0x81, "<Alt-0>"},
      {0x82, "<Alt-Minus>"},
      {0x83, "<Alt-Plus>"},
      {0x84, "<Ctrl-PgUp>"},
      {0x85, "<Ctrl-A>"},
      {0x8B, "<BEL>"},
      {0x8C, "<Backspace>"},
      {0x8D, "<Tab>"},
      {0x8E, "<Ctrl-Enter>"},
      {0x8F, "<Ctrl-K>"},
      {0x91, "<Enter>"},
      {0x9F, "<Esc>"},
      {0xA3, "<Ctrl-_>"},
      {0xA4, "<Ctrl-BS>"},
  };
  for (const auto& [key, name] : cases) {
    EXPECT_EQ(KeyName(key), name) << std::hex << key;
  }
}

// Some names derive from standard codes, and those codes can depend on the mode. Enter produces
// <SEND> in block mode, for example, but must still be called <Enter>.
TEST_F(KeyNamesTest, NoKeyNameChangesWithTheMode) {
  std::vector<std::string> character;
  // The names must be collected before the switch to block mode. Starting at key 0 makes the index
  // in the vector equal to the key code.
  for (int key = 0; key <= 0xA4; ++key) character.push_back(KeyName(key));
  r_.editor.standardCodes().SetBlockModeKeys();
  for (int key = 0; key <= 0xA4; ++key) {
    EXPECT_EQ(KeyName(key), character[static_cast<size_t>(key)]) << key;
  }
}

// Returns true for a well-formed name: one printable character, or "<",
// something and ">".
bool WellFormed(const std::string& name) {
  // A lone "<" or ">" passes here as a printable character, while "<>" fails both tests because
  // nothing stands between its brackets.
  if (name.size() == 1) return name[0] >= 0x20 && name[0] <= 0x7E;
  return name.size() >= 3 && name.front() == '<' && name.back() == '>';
}

TEST_F(KeyNamesTest, EveryKeyAndEveryCodeHasAName) {
  for (int key = 0; key <= 0xA4; ++key) {
    EXPECT_TRUE(WellFormed(KeyName(key))) << std::hex << key;
  }
  for (int code = 0; code <= 0xFF; ++code) {
    std::string name = CodeName(code);
    EXPECT_TRUE(WellFormed(name)) << std::hex << code;
    // Only the characters 20h..7Eh are named by themselves.
    EXPECT_EQ(name.size() == 1, code >= 0x20 && code <= 0x7E) << code;
  }
}

// One case serves both tests. The bytes of table are a key code, its produced codes and FEh for
// each definition, then FFh to close the table. The start of screenRow also carries the expected
// flag: "(U)" means that userDefined must come back true.
struct DescriptionCase {
  const char* name;
  std::vector<uint8_t> table;
  bool block;
  int key;
  std::string fileLine;   // As written to a file, without its line end.
  std::string screenRow;  // As the listing shows it.
};

// GoogleTest finds this overload through the type's namespace and prints the case name in messages
// instead of the raw bytes of the struct.
void PrintTo(const DescriptionCase& c, std::ostream* os) { *os << c.name; }

class WriteKeyDescriptionTest
    : public ::testing::TestWithParam<DescriptionCase> {
 protected:
  void SetUp() override {
    r_.SetTable(GetParam().table);
    if (GetParam().block) r_.editor.standardCodes().SetBlockModeKeys();
  }
  testing::KeyspecRig r_;
};

// Returns left padded with blanks up to column 19, where " produces"
// starts.
std::string Padded(const std::string& left) {
  // Sizes are unsigned, so the comparison keeps 18 - size from wrapping to a huge count when left
  // is longer. "     <F1>" has 9 characters and gets 9 blanks, which puts the next character in
  // column 19.
  return left + std::string(left.size() < 18 ? 18 - left.size() : 0, ' ');
}

TEST_P(WriteKeyDescriptionTest, OnAFile) {
  const DescriptionCase& c = GetParam();
  console::TextFile f(r_.console.machine);
  f.Assign("D.TXT");
  f.OpenForWriting();
  // The flag starts opposite to the answer, so that the call must set it.
  bool userDefined = !c.screenRow.starts_with("(U)");
  // The count is taken just before the call, so the check below measures this one line whatever
  // was written earlier.
  int16_t lines = r_.con().guarded().linesWritten();
  r_.editor.names().WriteKeyDescription(static_cast<KeyCode>(c.key),
                                        userDefined, f);
  f.Close();
  EXPECT_EQ(r_.console.files.GetText("D.TXT"), c.fileLine + "\r\n\x1A");
  // The text in a file has no "(U)" mark, so the expected flag comes from the screen row.
  EXPECT_EQ(userDefined, c.screenRow.starts_with("(U)"));
  EXPECT_EQ(r_.con().guarded().linesWritten(),
            lines + 1);  // The line end is counted.
}

TEST_P(WriteKeyDescriptionTest, WhileListing) {
  const DescriptionCase& c = GetParam();
  bool userDefined;
  {
    // The listing lasts only for this block, so the marker and the column layout apply to this one
    // call.
    console::GuardedOutput::Listing listing(r_.con().guarded(), 21);
    r_.editor.names().WriteKeyDescription(static_cast<KeyCode>(c.key),
                                          userDefined, r_.con().output());
  }
  EXPECT_EQ(r_.Row(0), c.screenRow);
  // The single line end leaves the cursor at the start of the second row. Row counts from 0, but
  // the cursor position counts from 1.
  EXPECT_EQ(r_.con().screen().CursorRow(), 2);
  EXPECT_EQ(r_.con().screen().CursorColumn(), 1);
  EXPECT_EQ(userDefined, c.screenRow.starts_with("(U)"));
}

// FFh in first place closes the table before any definition, so every key falls back to its
// standard code.
const std::vector<uint8_t> kEmpty = {0xFF};

// The cases separate a key without a definition from a key defined with no codes. In NoCodes, FEh
// follows the key byte 71h at once, so the key counts as user defined and "produces no function".
// OtherKeyDefined defines 3Ch and asks for 3Bh, which must stay standard.
INSTANTIATE_TEST_SUITE_P(
    Keys, WriteKeyDescriptionTest,
    ::testing::Values(
        DescriptionCase{"F1Standard", kEmpty, false, 0x3B,
                        "<F1> produces its standard definition: <PF1>",
                        Padded("     <F1>") + " produces: <PF1>"},
        DescriptionCase{"AltWIsNoOp", kEmpty, false, 0x11,
                        "<Alt-W> produces its standard definition: <NO-OP>",
                        Padded("     <Alt-W>") + " produces: <NO-OP>"},
        DescriptionCase{"AltSIsNoOpInBlockMode", kEmpty, true, 0x1F,
                        "<Alt-S> produces its standard definition: <NO-OP>",
                        Padded("     <Alt-S>") + " produces: <NO-OP>"},
        DescriptionCase{"EnterInBlockMode", kEmpty, true, 0x91,
                        "<Enter> produces its standard definition: <SEND>",
                        Padded("     <Enter>") + " produces: <SEND>"},
        DescriptionCase{"PadPlus", kEmpty, false, 0x4E,
                        "+ produces its standard definition: +",
                        Padded("     +") + " produces: +"},
        DescriptionCase{"LogonSend",
                        {0x3B, 'L', 'O', 'G', 'O', 'N', 0xE6, 0xFE, 0xFF},
                        false,
                        0x3B,
                        "<F1> produces: LOGON<SEND>",
                        Padded("(U)  <F1>") + " produces: LOGON<SEND>"},
        DescriptionCase{"NoCodes",
                        {0x71, 0xFE, 0xFF},
                        false,
                        0x71,
                        "<Alt-F10> produces no function.",
                        Padded("(U)  <Alt-F10>") + " produces no function."},
        // The longest names end in column 17; one blank pads to column 19.
        DescriptionCase{"LongestName",
                        {0x00, 0x41, 0xFE, 0xFF},
                        false,
                        0x00,
                        "<Ctrl-Break> produces: A",
                        "(U)  <Ctrl-Break>  produces: A"},
        DescriptionCase{"OtherKeyDefined",
                        {0x3C, 0x41, 0xFE, 0xFF},
                        false,
                        0x3B,
                        "<F1> produces its standard definition: <PF1>",
                        Padded("     <F1>") + " produces: <PF1>"}));

}  // namespace
}  // namespace keyspec

namespace keyspec {
namespace {

// Keys that share <NO-OP> in the menu, such as 01h and 1Ah, need the hexadecimal form to stay
// distinct. FCh is the highest key code that a definition may hold.
TEST(ScriptKeyNameTest, TheMenuNameWithoutBracketsOrTheKeyCode) {
  const std::pair<int, const char*> cases[] = {
      {0x00, "Ctrl-Break"}, {0x01, "01h"},      {0x02, "02h"},
      {0x03, "Ctrl-@"},     {0x0F, "Back-Tab"}, {0x10, "Alt-Q"},
      {0x1A, "1Ah"},        {0x1F, "Alt-S"},    {0x37, "PrtSc"},
      {0x3B, "F1"},         {0x44, "F10"},      {0x4A, "-"},
      {0x4C, "4Ch"},        {0x4E, "+"},        {0x5D, "Shift-F10"},
      {0x82, "Alt-Minus"},  {0x85, "Ctrl-A"},   {0x8B, "BEL"},
      {0x8C, "Backspace"},  {0xA0, "Ctrl-\\"},  {0xA4, "Ctrl-BS"},
      {0xA5, "A5h"},        {0xFC, "FCh"},
  };
  for (const auto& [key, name] : cases) {
    EXPECT_EQ(ScriptKeyName(static_cast<KeyCode>(key)), name) << key;
  }
}

// Every key that a definition can name has a name of its own, without a
// blank, and that name reads back as the key.
TEST(ScriptKeyNameTest, EveryKeyHasOneNameThatReadsBack) {
  std::set<std::string> names;
  for (int key = 0; key <= kLastScriptKey; ++key) {
    const std::string name = ScriptKeyName(static_cast<KeyCode>(key));
    // A tab and "=" are ruled out as well as the blank.
    EXPECT_EQ(name.find_first_of(" \t="), std::string::npos) << name;
    // insert reports false in second when the name is already in the set, so two keys with the
    // same name fail here.
    EXPECT_TRUE(names.insert(name).second) << name;
    // FFh is above kLastScriptKey, so a parse that returned true without storing a key could not
    // pass the comparison.
    KeyCode back = 0xFF;
    EXPECT_TRUE(ParseScriptKeyName(name, back)) << name;
    EXPECT_EQ(back, key) << name;
  }
}

// A key of -1 marks a name that must be refused. "3bh" is accepted although 3Bh also has the name
// F1, but "3B" lacks the "h", "1h" has one digit and FDh is above the limit. "NO-OP" would fit
// several keys. "Alt S" fails because "-" may replace a blank of the menu name, but a blank may
// not replace its "-".
TEST(ScriptKeyNameTest, OtherSpellingsAndUnknownNames) {
  const std::pair<const char*, int> cases[] = {
      {"f1", 0x3B},
      {"<F1>", 0x3B},
      {"SHIFT-F3", 0x56},
      {"Back Tab", 0x0F},
      {"<back tab>", 0x0F},
      {"3bh", 0x3B},
      {"3BH", 0x3B},
      {"<BEL>", 0x8B},
      {"alt-minus", 0x82},
      {"F11", -1},
      {"", -1},
      {"NO-OP", -1},
      {"<NO-OP>", -1},
      {"FDh", -1},
      {"3B", -1},
      {"1h", -1},
      {"Ctrl-H", -1},
      {"Alt S", -1},
  };
  for (const auto& [name, key] : cases) {
    KeyCode found = 0xFF;
    EXPECT_EQ(ParseScriptKeyName(name, found), key >= 0) << name;
    // The stored key is compared only after a successful parse, since a refused name promises
    // nothing about it.
    if (key >= 0) {
      EXPECT_EQ(found, key) << name;
    }
  }
}

}  // namespace
}  // namespace keyspec
