#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keyspec/testing/keyspec_rig.h"
#include "pc/keys.h"

namespace keyspec {
namespace {

using Bytes = std::vector<uint8_t>;
using Rows = std::vector<std::string>;

const std::string kPager = "Press Enter for more: ";

// Returns a listing line: the five-character mark, the key name padded so
// that " produces" starts in column 19, then ": " and the name of the code.
std::string Line(const std::string& key, const std::string& produces,
                 bool user = false) {
  std::string line = (user ? "(U)  " : "     ") + key;
  line.resize(18, ' ');
  return line + " produces" + produces;
}

const Rows kCharacterMode = {
    Line("<PrtSc>", ": *"),
    Line("<F1>", ": <PF1>"),
    Line("<F2>", ": <PF2>"),
    Line("<F3>", ": <PF3>"),
    Line("<F4>", ": <PF4>"),
    Line("<F5>", ": <PF5>"),
    Line("<F6>", ": <PF6>"),
    Line("<F7>", ": <PF7>"),
    Line("<F8>", ": <PF8>"),
    Line("<Home>", ": <CLEAR>"),
    Line("<Up>", ": <UP>"),
    Line("<PgUp>", ": <BREAK>"),
    Line("<Left>", ": <LEFT>"),
    Line("<Right>", ": <RIGHT>"),
    Line("<End>", ": <ERASE EOL/EOF>"),
    Line("<Down>", ": <DOWN>"),
    Line("<PgDn>", ": <ERASE EOS>"),
    Line("<Del>", ": <DEL>"),
    Line("<Alt-F10>", ": <MENU>"),
    Line("<Ctrl-Home>", ": <ERASE INPUT>"),
    Line("<Ctrl-PgUp>", ": <HOME CURSOR>"),
    Line("<Backspace>", ": <BACKSPACE>"),
    Line("<Tab>", ": <TAB>"),
    Line("<Ctrl-Enter>", ": <LINE FEED>"),
    Line("<Enter>", ": <NEW LINE>"),
    Line("<Esc>", ": <ESC>"),
};

const Rows kBlockMode = {
    Line("<Back Tab>", ": <BACK TAB>"),
    Line("<PrtSc>", ": *"),
    Line("<F1>", ": <PF1>"),
    Line("<F2>", ": <PF2>"),
    Line("<F3>", ": <PF3>"),
    Line("<F4>", ": <PF4>"),
    Line("<F5>", ": <PF5>"),
    Line("<F6>", ": <PF6>"),
    Line("<F7>", ": <PF7>"),
    Line("<F8>", ": <PF8>"),
    Line("<Home>", ": <CLEAR>"),
    Line("<Up>", ": <UP>"),
    Line("<PgUp>", ": <BREAK>"),
    Line("<Left>", ": <LEFT>"),
    Line("<Right>", ": <RIGHT>"),
    Line("<End>", ": <ERASE EOL/EOF>"),
    Line("<Down>", ": <DOWN>"),
    Line("<PgDn>", ": <ERASE EOS>"),
    Line("<Ins>", ": <INS>"),
    Line("<Del>", ": <DEL CHAR>"),
    Line("<Alt-F10>", ": <MENU>"),
    Line("<Ctrl-Left>", ": <DEL LINE>"),
    Line("<Ctrl-Right>", ": <INS LINE>"),
    Line("<Ctrl-Home>", ": <ERASE INPUT>"),
    Line("<Ctrl-PgUp>", ": <HOME CURSOR>"),
    Line("<Backspace>", ": <NEW LINE>"),
    Line("<Tab>", ": <TAB>"),
    Line("<Ctrl-Enter>", ": <SEND LINE>"),
    Line("<Enter>", ": <SEND>"),
    Line("<Esc>", ": <ESC>"),
};

const std::string kAllStandard = "All keys produce their standard definitions.";
const std::string kUserMark =
    "(U) indicates non-standard definition supplied by user or by "
    "specification file.";

class ListKeyDefinitionsTest : public ::testing::Test {
 protected:
  // Lists the definitions on a cleared screen and answers each pause with
  // Enter. Returns the lines written, with the pauses taken out and counted
  // in pauses_.
  Rows List(int enters) {
    for (int i = 0; i < enters; ++i) r_.keys().Key(pc::key::kEnter);
    pc::RunResult run = r_.Run([&] { r_.editor.menu().ListKeyDefinitions(); });
    EXPECT_TRUE(run.completed) << run.reason;
    EXPECT_TRUE(r_.keys().script_done());
    EXPECT_FALSE(r_.con().guarded().listingToScreen());
    std::string tty = r_.console.keys.teletype();
    // A pause writes a line end, the prompt, the echoed line end and 40
    // blanks.
    const std::string pause = "\r\n" + kPager + "\r\n" + std::string(40, ' ');
    pauses_ = 0;
    for (size_t at = tty.find(pause); at != std::string::npos;
         at = tty.find(pause)) {
      tty.erase(at, pause.size());
      ++pauses_;
    }
    Rows lines;
    size_t start = 0;
    for (size_t end = tty.find("\r\n"); end != std::string::npos;
         start = end + 2, end = tty.find("\r\n", start)) {
      lines.push_back(tty.substr(start, end - start));
    }
    EXPECT_EQ(start, tty.size());  // The listing ends with a line end.
    return lines;
  }

  testing::KeyspecRig r_;
  int pauses_ = 0;
};

Rows Listing(Rows keys, const std::string& message) {
  keys.push_back("");
  keys.push_back(message);
  return keys;
}

TEST_F(ListKeyDefinitionsTest, TwentySixKeysInCharacterMode) {
  r_.SetTable({0xFF});
  EXPECT_EQ(List(1), Listing(kCharacterMode, kAllStandard));
  EXPECT_EQ(pauses_, 1);
}

TEST_F(ListKeyDefinitionsTest, ThirtyKeysInBlockMode) {
  r_.SetTable({0xFF});
  r_.editor.standardCodes().SetBlockModeKeys();
  EXPECT_EQ(List(1), Listing(kBlockMode, kAllStandard));
  EXPECT_EQ(pauses_, 1);
}

TEST_F(ListKeyDefinitionsTest, DefinedKeysAmongThemInKeyOrder) {
  // Alt-W, F1 and Ctrl-A are defined. Ctrl-A and Alt-W are listed only
  // because they are defined.
  r_.SetTable({0x85, 0x41, 0xFE, 0x3B, 'L', 'O', 'G', 'O', 'N', 0xE6, 0xFE,
               0x11, 0xFE, 0xFF});
  Rows keys = kCharacterMode;
  keys.insert(keys.begin(), Line("<Alt-W>", " no function.", true));
  keys[2] = Line("<F1>", ": LOGON<SEND>", true);
  keys.insert(keys.begin() + 22, Line("<Ctrl-A>", ": A", true));
  EXPECT_EQ(List(1), Listing(keys, kUserMark));
}

TEST_F(ListKeyDefinitionsTest, ScreenAtThePause) {
  // From row 1 on: 20 lines, then the line end of the pause and its prompt.
  r_.SetTable({0xFF});
  EXPECT_FALSE(
      r_.Run([&] { r_.editor.menu().ListKeyDefinitions(); }).completed);
  Rows expected(kCharacterMode.begin(), kCharacterMode.begin() + 20);
  expected.push_back("");
  expected.push_back("Press Enter for more:");
  expected.resize(25);
  EXPECT_EQ(r_.Screen(), expected);
}

TEST_F(ListKeyDefinitionsTest, ScreenAtTheEnd) {
  // The row of the prompt is blanked, and the listing goes on from the row
  // where it stopped. The screen then scrolls up to show its last 24 lines.
  r_.SetTable({0xFF});
  r_.keys().Key(pc::key::kEnter);
  ASSERT_TRUE(r_.Run([&] { r_.editor.menu().ListKeyDefinitions(); }).completed);
  Rows expected(kCharacterMode.begin() + 4, kCharacterMode.end());
  expected.push_back("");
  expected.push_back(kAllStandard);
  expected.push_back("");
  EXPECT_EQ(r_.Screen(), expected);
  EXPECT_EQ(r_.con().screen().CursorRow(), 25);
  EXPECT_EQ(r_.con().screen().CursorColumn(), 1);
}

TEST_F(ListKeyDefinitionsTest, PausesAgainEvery18Lines) {
  // 40 defined control-character keys, Ctrl-Break and a few other keys make
  // a listing of about 60 lines, with pauses before its 21st, 39th and 57th
  // lines.
  Bytes table;
  for (int key = 0x85; key <= 0xA3; ++key) {
    if (IsListableKey(static_cast<KeyCode>(key))) continue;
    table.insert(table.end(), {static_cast<uint8_t>(key), 0xFE});
  }
  for (int key : {0x00, 0x02, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x1A}) {
    table.insert(table.end(), {static_cast<uint8_t>(key), 0xFE});
  }
  table.push_back(0xFF);
  r_.SetTable(table);
  Rows lines = List(3);
  EXPECT_EQ(lines.size(), 26u + 26u + 10u + 2u);
  EXPECT_EQ(pauses_, 3);
  // Finds where the pauses fell by counting the lines before each prompt.
  const std::string& tty = r_.console.keys.teletype();
  std::vector<int> before;
  for (size_t at = tty.find(kPager); at != std::string::npos;
       at = tty.find(kPager, at + 1)) {
    int count = 0;
    for (size_t p = tty.find("\r\n"); p < at; p = tty.find("\r\n", p + 2)) {
      ++count;
    }
    before.push_back(count);
  }
  // Each prompt follows the line end of its own pause, and each earlier
  // pause adds two (its line end and the echoed Enter).
  EXPECT_EQ(before, (std::vector<int>{21, 39 + 2, 57 + 4}));
}

}  // namespace
}  // namespace keyspec
