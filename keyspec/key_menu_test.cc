/*
 * Plays scripted keystrokes into the key menu and compares what comes out: the screen, the running
 * text of everything written, the bytes of the definition table and the changesMade flag. Each
 * test builds its own KeyspecRig, loads a table where it needs one, queues the keys and only then
 * starts the run, which ends when the code returns or when it waits for a key after the script has
 * run out. The table of dialogues runs one menu command per case up to its closing pause. The
 * tests after it cover quitting, chained commands and keys typed ahead, and call single steps of
 * the menu directly.
 */
#include "keyspec/key_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keyspec/testing/keyspec_rig.h"
#include "pc/keys.h"

namespace keyspec {
namespace {

namespace k = pc::key;
using Bytes = std::vector<uint8_t>;
using Keys = std::vector<uint16_t>;
using Rows = std::vector<std::string>;

// The cast keeps a character of 80h or more from reaching ForChar as a negative number.
Keys Typed(const std::string& text) {
  Keys keys;
  for (char c : text) keys.push_back(k::ForChar(static_cast<uint8_t>(c)));
  return keys;
}

// Joins scripts in the order in which they are typed. The left side is taken by value, so shared
// constants and earlier parts of an expression stay as they were.
Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Returns the keys of a line typed and ended with Enter.
Keys Answer(const std::string& text) { return Typed(text) + Keys{k::kEnter}; }

// These ten rows must match ShowKeyMenu line for line. They fill rows 0 to 9, so the choice prompt
// stands in row 10 counted from 0, which is row 11 counted from 1.
const Rows kMenu = {
    "Key Definition Menu",
    "",
    "Choose:",
    "",
    "   A : ADD a key definition",
    "   D : DELETE a key definition",
    "   F : FIND a key definition",
    "   L : LIST all key definitions",
    "   Q : QUIT definition editing",
    "",
};

// The prompts keep their final space, because an echoed answer follows it. The rows of the screen
// are compared without trailing spaces, so a case in which nothing follows a prompt has to spell
// it without that space, as EmptyAnswer does.
const std::string kChoicePrompt = "   Type a letter and press Enter: ";
const std::string kAddPrompt =
    "Add definition for which key (press 'C' to cancel)? ";
const std::string kDeletePrompt =
    "Delete definition for which key (press 'C' to cancel)? ";
const std::string kFindPrompt =
    "Find definition for which key (press that key)? ";
const std::string kSurePrompt =
    "Are you sure you want to delete? (Y=Yes N=No): ";
const std::string kTypeSequence =
    "Type definition sequence then press '+' on the right of the keyboard.";
const std::string kUseMinus =
    "Use '-' on the right of the keyboard to correct errors.";

// One command of the menu, run until it waits at "Press Enter: " (where the
// script ends), and the screen from row 11 on afterwards.
struct DialogueCase {
  // Becomes part of the failure output through PrintTo.
  const char* name;
  // The whole table before the run, with the FFh that ends it.
  Bytes before;
  // Starts with the menu letter and its Enter. Keys that answer a "which key" question follow
  // without Enter, since those are read as single keystrokes.
  Keys keys;
  Rows rows;  // Rows 11 and on; every row after them is empty.
  // The whole table after the run, again up to and including its FFh.
  Bytes after;
  // Can be true although before and after are equal: EnterSequence notes the change before it
  // reads the first code, so a definition that is ended at once still counts.
  bool changed;
};

// GoogleTest finds this function by its name and parameter types. Without it, a failing case would
// be printed as raw bytes.
void PrintTo(const DialogueCase& c, std::ostream* os) { *os << c.name; }

class MenuDialogueTest : public ::testing::TestWithParam<DialogueCase> {};

TEST_P(MenuDialogueTest, ShowsTheDialogue) {
  const DialogueCase& c = GetParam();
  testing::KeyspecRig r;
  r.SetTable(c.before);
  r.keys().Keys(c.keys);
  // The argument false selects the keys of character mode. The run can't complete here, because no
  // case supplies the Enter that "Press Enter: " waits for.
  pc::RunResult run = r.Run([&] { r.editor.KeyDefinitionMenu(false); });
  EXPECT_FALSE(run.completed);
  // Without this check, a command that stopped early and left keys unread could pass unnoticed.
  EXPECT_TRUE(r.keys().script_done());
  Rows screen = r.Screen();
  Rows expected = kMenu;
  expected.insert(expected.end(), c.rows.begin(), c.rows.end());
  // Fills the expected rows with empty ones to the height of the screen, so stray text below the
  // dialogue fails the test too. The longest cases have 15 rows, and 10 + 15 is exactly the 25
  // rows of the screen. One more row would scroll the menu title away and break the comparison.
  expected.resize(screen.size());
  EXPECT_EQ(screen, expected);
  EXPECT_EQ(r.editor.table().Contents(), c.after);
  EXPECT_EQ(r.changesMade, c.changed);
}

// A table without definitions holds just its end marker.
const Bytes kEmpty = {0xFF};
// The key byte of F1 (3Bh), the code 'A' (41h), the FEh that closes the definition and the FFh
// that ends the table.
const Bytes kF1IsA = {0x3B, 0x41, 0xFE, 0xFF};

// The blank rows are part of what is checked. An answer read as a line is followed by one blank
// row, because the echoed Enter ends the line and the menu then writes a line end of its own.
// Before the pause the menu adds two more line ends to those of the command. The '+' of the
// numeric pad is tested in both of its roles: as the answer to a "which key" question it is the
// ordinary character '+', while inside a sequence it ends the definition.
INSTANTIATE_TEST_SUITE_P(
    Commands, MenuDialogueTest,
    ::testing::Values(
        DialogueCase{
            "WrongWord",
            kEmpty,
            Answer("add"),
            {kChoicePrompt + "add", "", "",
             "You did not enter A, D, F, L, or Q.", "", "", "Press Enter:"},
            kEmpty,
            false},
        DialogueCase{
            "EmptyAnswer",
            kEmpty,
            Answer(""),
            {"   Type a letter and press Enter:", "", "",
             "You did not enter A, D, F, L, or Q.", "", "", "Press Enter:"},
            kEmpty,
            false},
        DialogueCase{
            "AddF1AB",
            kEmpty,
            Answer("a") + Keys{k::F(1)} + Typed("AB") + Keys{k::kPadPlus},
            {kChoicePrompt + "a", "", kAddPrompt + "<F1>", "", kTypeSequence,
             kUseMinus, "", ":AB", "", "<F1> produces: AB", "", "", "",
             "Press Enter:"},
            {0x3B, 0x41, 0x42, 0xFE, 0xFF},
            true},
        DialogueCase{
            "AddUpperCaseA",
            kEmpty,
            Answer(" A ") + Keys{k::F(2)} + Typed("x") + Keys{k::kPadPlus},
            {kChoicePrompt + " A", "", kAddPrompt + "<F2>", "", kTypeSequence,
             kUseMinus, "", ":x", "", "<F2> produces: x", "", "", "",
             "Press Enter:"},
            {0x3C, 0x78, 0xFE, 0xFF},
            true},
        DialogueCase{"AddF1PlusAtOnce",
                     kEmpty,
                     Answer("a") + Keys{k::F(1), k::kPadPlus},
                     {kChoicePrompt + "a", "", kAddPrompt + "<F1>", "",
                      kTypeSequence, kUseMinus, "", ":",
                      "No new definition. Standard definition restored.", "",
                      "<F1> produces its standard definition: <PF1>", "", "",
                      "", "Press Enter:"},
                     kEmpty,
                     true},
        DialogueCase{"AddOrdinaryCharacter",
                     kEmpty,
                     Answer("a") + Typed("x"),
                     {kChoicePrompt + "a", "", kAddPrompt + "x", "",
                      "'x' is an ordinary character.", "",
                      "Only special keys (Ctrl-, Alt-, F1-F10, Cursor keys "
                      "etc.)",
                      "can be given new definitions.", "", "", "Press Enter:"},
                     kEmpty,
                     false},
        DialogueCase{"AddPadPlusIsOrdinary",
                     kEmpty,
                     Answer("a") + Keys{k::kPadPlus},
                     {kChoicePrompt + "a", "", kAddPrompt + "+", "",
                      "'+' is an ordinary character.", "",
                      "Only special keys (Ctrl-, Alt-, F1-F10, Cursor keys "
                      "etc.)",
                      "can be given new definitions.", "", "", "Press Enter:"},
                     kEmpty,
                     false},
        DialogueCase{
            "AddCancelledWithC",
            kEmpty,
            Answer("A") + Typed("C"),
            {kChoicePrompt + "A", "", kAddPrompt + "C", "", "", "Press Enter:"},
            kEmpty,
            false},
        DialogueCase{
            "AddOnDefinedKeyAnswerNo",
            kF1IsA,
            Answer("a") + Keys{k::F(1)} + Answer("n"),
            {kChoicePrompt + "a", "", kAddPrompt + "<F1>", "",
             "<F1> produces: A", "", kSurePrompt + "n", "", "Add cancelled.",
             "", "<F1> produces: A", "", "", "", "Press Enter:"},
            kF1IsA,
            false},
        DialogueCase{"DeleteStandardDefinition",
                     kEmpty,
                     Answer("d") + Keys{k::F(1)},
                     {kChoicePrompt + "d", "", kDeletePrompt + "<F1>", "",
                      "Cannot delete standard definition of <F1>", "",
                      "<F1> produces its standard definition: <PF1>", "", "",
                      "", "Press Enter:"},
                     kEmpty,
                     false},
        DialogueCase{"DeleteYes",
                     {0x3C, 0x42, 0xFE, 0x3B, 0x41, 0xFE, 0xFF},
                     Answer("d") + Keys{k::F(1)} + Answer("y"),
                     {kChoicePrompt + "d", "", kDeletePrompt + "<F1>", "",
                      "<F1> produces: A", "", kSurePrompt + "y", "",
                      "<F1> produces its standard definition: <PF1>", "", "",
                      "", "Press Enter:"},
                     {0x3C, 0x42, 0xFE, 0xFF},
                     true},
        DialogueCase{"DeleteNo",
                     kF1IsA,
                     Answer("d") + Keys{k::F(1)} + Answer("N"),
                     {kChoicePrompt + "d", "", kDeletePrompt + "<F1>", "",
                      "<F1> produces: A", "", kSurePrompt + "N", "",
                      "<F1> produces: A", "", "", "", "Press Enter:"},
                     kF1IsA,
                     false},
        DialogueCase{"DeleteWithC",
                     kEmpty,
                     Answer("d") + Typed("C"),
                     {kChoicePrompt + "d", "", kDeletePrompt + "C", "", "", "",
                      "Press Enter:"},
                     kEmpty,
                     false},
        DialogueCase{"DeleteOrdinaryCharacter",
                     kEmpty,
                     Answer("d") + Typed("x"),
                     {kChoicePrompt + "d", "", kDeletePrompt + "x", "",
                      "Cannot delete the definition of an ordinary character, "
                      "such as 'x'",
                      "", "", "Press Enter:"},
                     kEmpty,
                     false},
        DialogueCase{"FindPadPlus",
                     kEmpty,
                     Answer("f") + Keys{k::kPadPlus},
                     {kChoicePrompt + "f", "", kFindPrompt + "+", "",
                      "'+' is an ordinary character.", "", "", "Press Enter:"},
                     kEmpty,
                     false},
        DialogueCase{"FindDefined",
                     kF1IsA,
                     Answer("F") + Keys{k::F(1)},
                     {kChoicePrompt + "F", "", kFindPrompt + "<F1>", "",
                      "<F1> produces: A", "", "", "Press Enter:"},
                     kF1IsA,
                     false},
        DialogueCase{"FindStandard",
                     kEmpty,
                     Answer("f") + Keys{k::Alt('w')},
                     {kChoicePrompt + "f", "", kFindPrompt + "<Alt-W>", "",
                      "<Alt-W> produces its standard definition: <NO-OP>", "",
                      "", "Press Enter:"},
                     kEmpty,
                     false}));

// Blanks around the letter must not matter, and Q must return at once instead of pausing like the
// other commands.
TEST(KeyDefinitionMenuTest, QuitEndsWithoutPause) {
  for (std::string answer : {"q", "Q", "  q  "}) {
    testing::KeyspecRig r;
    r.keys().Keys(Answer(answer));
    EXPECT_TRUE(r.Run([&] { r.editor.KeyDefinitionMenu(false); }).completed)
        << answer;
    // The search depends on the capital P, since the choice prompt itself contains "press Enter"
    // in small letters.
    EXPECT_EQ(r.console.keys.teletype().find("Press Enter"), std::string::npos);
    // Drops trailing blanks only, as the screen rows do: "  q  " is expected as "  q".
    answer.erase(answer.find_last_not_of(' ') + 1);
    EXPECT_EQ(r.Row(10), kChoicePrompt + answer);
  }
}

// The menu clears the screen right after its first line end, so that line end can be seen only in
// the running text, not on the screen.
TEST(KeyDefinitionMenuTest, StartsOnAFreshLineAndSetsTheModeKeys) {
  testing::KeyspecRig r;
  r.con().output().Write("Modify keys? y");
  r.keys().Keys(Answer("q"));
  ASSERT_TRUE(r.Run([&] { r.editor.KeyDefinitionMenu(true); }).completed);
  EXPECT_TRUE(r.console.keys.teletype().starts_with("Modify keys? y\r\n"));
  // The codes are read after the menu has returned, which shows that the mode outlasts it. Enter
  // gives E6h (<SEND>) and Backspace 0Dh (<NEW LINE>) in block mode, and the second run must set
  // both back.
  EXPECT_EQ(r.editor.standardCodes()[kEnterKey], 0xE6);
  EXPECT_EQ(r.editor.standardCodes()[kBackspaceKey], 0x0D);
  r.keys().Keys(Answer("q"));
  ASSERT_TRUE(r.Run([&] { r.editor.KeyDefinitionMenu(false); }).completed);
  EXPECT_EQ(r.editor.standardCodes()[kEnterKey], 0x0D);
  EXPECT_EQ(r.editor.standardCodes()[kBackspaceKey], 0x08);
}

TEST(KeyDefinitionMenuTest, CommandsFollowEachOtherUntilQuit) {
  // Adds F1 as AB, finds it, deletes it and quits. The menu is shown again
  // after each "Press Enter: ".
  testing::KeyspecRig r;
  // Each Answer("") is the Enter for one "Press Enter: ". Leaving one out would make the next menu
  // letter answer the pause and shift everything after it.
  r.keys().Keys(Answer("a") + Keys{k::F(1)} + Typed("AB") + Keys{k::kPadPlus} +
                Answer("") + Answer("f") + Keys{k::F(1)} + Answer("") +
                Answer("d") + Keys{k::F(1)} + Answer("y") + Answer("") +
                Answer("q"));
  ASSERT_TRUE(r.Run([&] { r.editor.KeyDefinitionMenu(false); }).completed);
  EXPECT_TRUE(r.keys().script_done());
  EXPECT_EQ(r.editor.table().Contents(), kEmpty);
  // The table is empty again, but the flag stays set, because deleting a definition is a change as
  // well and doesn't cancel the earlier one.
  EXPECT_TRUE(r.changesMade);
  // Each pass clears the screen, so just the last menu and its answer remain. What the earlier
  // commands wrote has to be looked up in the running text.
  Rows screen = r.Screen();
  Rows expected = kMenu;
  expected.push_back(kChoicePrompt + "q");
  expected.resize(screen.size());
  EXPECT_EQ(screen, expected);
  const std::string& tty = r.console.keys.teletype();
  // Three line ends before the pause single out the answer of Find. Add writes one more after its
  // description, and Delete goes on with its question.
  EXPECT_NE(tty.find("\r\n\r\n<F1> produces: AB\r\n\r\n\r\nPress Enter: \r\n"),
            std::string::npos);
}

TEST(KeyDefinitionMenuTest, KeysTypedAheadDoNotAnswerPressEnter) {
  // "q" and Enter come in the same burst as F1. They are dropped before
  // "Press Enter: ", which then waits for the Enter after them.
  testing::KeyspecRig r;
  r.keys().Keys(Answer("f"));
  r.keys().TypeAhead(Keys{k::F(1)} + Answer("q"));
  // If the burst were not dropped, its "q" line would answer the pause and this empty line would
  // reach the menu as a wrong choice. The last "q" would then answer the second pause, and the run
  // would never complete.
  r.keys().Keys(Answer("") + Answer("q"));
  ASSERT_TRUE(r.Run([&] { r.editor.KeyDefinitionMenu(false); }).completed);
  EXPECT_TRUE(r.keys().script_done());
  EXPECT_EQ(r.console.keys.teletype().find("You did not enter"),
            std::string::npos);
}

TEST(ConfirmDeleteTest, OtherAnswersRepeatTheQuestion) {
  testing::KeyspecRig r;
  r.SetTable(kF1IsA);
  // "y n" begins with a valid letter but must be refused, because more than one character was
  // typed. An empty line is no answer either.
  r.keys().Keys(Answer("maybe") + Answer("") + Answer("y n") + Answer("y"));
  bool result = false;
  ASSERT_TRUE(
      r.Run([&] { result = r.editor.menu().ConfirmDelete(0x3B); }).completed);
  EXPECT_TRUE(result);
  EXPECT_EQ(r.editor.table().Contents(), kEmpty);
  EXPECT_TRUE(r.changesMade);
  // The question is repeated as a whole, with the description of the key before it, after the
  // request for a proper answer.
  const std::string again =
      "Please answer 'Y' (for YES) or 'N' (for NO).\r\n"
      "\r\n<F1> produces: A\r\n\r\n" +
      kSurePrompt;
  // The two line ends after each answer are the echo of Enter and the one that ConfirmDelete
  // writes before it judges the answer.
  std::string expected = "\r\n<F1> produces: A\r\n\r\n" + kSurePrompt +
                         "maybe\r\n\r\n" + again + "\r\n\r\n" + again +
                         "y n\r\n\r\n" + again + "y\r\n\r\n";
  EXPECT_EQ(r.console.keys.teletype(), expected);
}

TEST(AddKeyDefinitionTest, YesReplacesTheOldDefinition) {
  testing::KeyspecRig r;
  r.SetTable({0x3B, 0x41, 0xFE, 0x3C, 0x42, 0xFE, 0xFF});
  // AddKeyDefinition is called directly, so the script has no menu letter and no Enter for a
  // pause.
  r.keys().Keys(Keys{k::F(1)} + Answer("y") + Typed("Z") + Keys{k::kPadPlus});
  ASSERT_TRUE(r.Run([&] { r.editor.menu().AddKeyDefinition(); }).completed);
  // The old definition is taken out and the new one goes to the end of the table, so F1 now stands
  // after F2.
  EXPECT_EQ(r.editor.table().Contents(),
            (Bytes{0x3C, 0x42, 0xFE, 0x3B, 0x5A, 0xFE, 0xFF}));
  EXPECT_TRUE(r.changesMade);
  EXPECT_EQ(r.console.keys.teletype(),
            kAddPrompt + "<F1>\r\n\r\n<F1> produces: A\r\n\r\n" + kSurePrompt +
                "y\r\n\r\n\r\n" + kTypeSequence + "\r\n" + kUseMinus +
                "\r\n\r\n:Z\r\n\r\n<F1> produces: Z\r\n\r\n");
}

TEST(AddKeyDefinitionTest, FullTableRefusesBeforeAnyChange) {
  // With the FFh at 505, the menu writes "Definition table full." with its
  // bell and "Add cancelled.", and changesMade stays false.
  testing::KeyspecRig r;
  // Each pair is a definition of key 6Ah without codes. 252 pairs make 504 bytes, so the FFh comes
  // at position 505, counted from 1, which is the first position where a new key byte is refused.
  // F1 isn't defined among them, so no question about deleting comes first.
  Bytes table;
  while (table.size() < 504) table.insert(table.end(), {0x6A, 0xFE});
  table.push_back(0xFF);
  r.SetTable(table);
  // One key is enough, because the refusal comes before any code of a sequence is read.
  r.keys().Keys(Keys{k::F(1)});
  ASSERT_TRUE(r.Run([&] { r.editor.menu().AddKeyDefinition(); }).completed);
  EXPECT_EQ(r.editor.table().Contents(), table);
  EXPECT_FALSE(r.changesMade);
  // The bell character in the message is what sounds here.
  EXPECT_EQ(r.console.machine.beeps(), 1);
  // Of the three blank rows, EnterSequence writes the first and the message about the full table
  // the other two. The description at the end shows that F1 kept its standard meaning.
  EXPECT_EQ(r.Screen(), (Rows{kAddPrompt + "<F1>",
                              "",
                              "",
                              "",
                              "Definition table full.",
                              "",
                              "Add cancelled.",
                              "",
                              "<F1> produces its standard definition: <PF1>",
                              "",
                              "",
                              "",
                              "",
                              "",
                              "",
                              "",
                              "",
                              "",
                              "",
                              "",
                              "",
                              "",
                              "",
                              "",
                              ""}));
}

}  // namespace
}  // namespace keyspec
