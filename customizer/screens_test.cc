// The form and the help pages as they appear on the screen.
#include "customizer/screens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "customizer/testing/pztune_rig.h"
#include "pc/keys.h"

namespace customizer {
namespace {

namespace key = pc::key;
using testing::line;
using testing::machine_of;
using testing::ProgramRun;

// The layout puts the title at a fixed column instead of CENTRED, so a title of another length
// needs a new column there as well as a new text here.
const std::string TITLE = "DOS Peruza Customization V1.12a";

// The form as loaded from the sample file.
std::vector<std::string> sample_form() {
  // Rows count from 0 here but from 1 in the layout, so layout row 7 is rows[6]; columns count
  // from 1 in both. Rows not assigned stay empty strings, which is what a blank screen row gives
  // once its trailing blanks are cut.
  std::vector<std::string> rows(25);
  rows[1] = line({{26, TITLE}});
  rows[2] = line({{14, std::string(PROPRIETARY_NOTICE)}});
  rows[3] = line({{19, std::string(INTERNAL_USE_NOTICE)}});
  rows[5] = line({{16, "Function    FKey"}, {48, "Function    FKey"}});
  rows[6] = line({{20, "Help"}, {29, "1"}, {47, "Page/Half"}, {61, "2"}});
  rows[7] = line({{21, "End"}, {29, "3"}, {53, "Top"}, {61, "4"}});
  rows[8] = line({{19, "RFind"}, {29, "5"}, {52, "RCmd"}, {61, "6"}});
  rows[9] = line({{20, "Left"}, {29, "7"}, {51, "Right"}, {61, "8"}});
  rows[10] = line({{18, "Bottom"}, {29, "9"}, {48, "Text/Hex"}, {61, "10"}});
  rows[13] = line(
      {{8, "If you use a graphics display adapter, the following attribute"}});
  rows[14] = line({{8, "bytes will be used when in color mode:"}});
  // The attribute bytes from sample_block() appear as two lower-case hex digits, in block order
  // down to rows[21]: 1Eh is shown as "1e" and 01h keeps its leading zero.
  rows[16] = line({{45, "Normal text ==>"}, {61, "1e"}});
  rows[17] =
      line({{21, "Title, Command line, and Found text ==>"}, {61, "70"}});
  rows[18] = line({{43, "Function keys ==>"}, {61, "4f"}});
  rows[19] = line({{25, "Border color on entry to Peruza ==>"}, {61, "01"}});
  rows[20] = line({{24, "Border color on exit from Peruza ==>"}, {61, "00"}});
  rows[21] =
      line({{19, "Display attribute on exit from Peruza ==>"}, {61, "07"}});
  rows[23] = line({{26, "F1 "},
                   {29, "Help"},
                   {36, "F2 "},
                   {39, "Update"},
                   {48, "F10 "},
                   {52, "Quit"}});
  return rows;
}

// Reads all 25 rows at once, so a comparison also catches stray text on rows that should be blank.
std::vector<std::string> screen_of(const ProgramRun& run) {
  std::vector<std::string> rows;
  for (int r = 0; r < 25; ++r) rows.push_back(run.row(r));
  return rows;
}

TEST(ScreensTest, TitleLinesAreCentred) {
  // An odd number of spare columns puts the extra blank on the left: 31 characters leave 49 of 80,
  // so 25 go before the title and 24 after it, which starts it at column 26.
  EXPECT_EQ(centred_column(TITLE.size()), 26);
  // The layout only says CENTRED for the notices; the real column exists once a PanelTable has
  // been built from it.
  PanelTable form(main_form_layout());
  EXPECT_EQ(form[1].col, centred_column(PROPRIETARY_NOTICE.size()));
  EXPECT_EQ(form[2].col, centred_column(INTERNAL_USE_NOTICE.size()));
  EXPECT_EQ(centred_column(54), 14);
  EXPECT_EQ(centred_column(44), 19);
  EXPECT_FALSE(PROPRIETARY_NOTICE.empty());
  EXPECT_FALSE(INTERNAL_USE_NOTICE.empty());
}

TEST(ScreensTest, TablesHaveTheirFieldCountsAndNoStartField) {
  EXPECT_EQ(main_form_layout().size(), 45u);
  EXPECT_EQ(help_page_1_layout().size(), 14u);
  EXPECT_EQ(help_page_2_layout().size(), 16u);
  int inputs = 0;
  for (const FieldSpec& f : main_form_layout()) {
    // With no start field marked, the cursor begins in the first input, as the form test below
    // confirms.
    EXPECT_EQ(f.flags & panel::PF_START, 0);
    if (f.flags == panel::PF_AUTO_NEXT) {
      ++inputs;
      EXPECT_EQ(f.text.size(), 2u);
    } else {
      EXPECT_EQ(f.flags, panel::PF_STATIC);
    }
  }
  // Ten function keys and six attribute bytes.
  EXPECT_EQ(inputs, 16);
  // The inputs stand at columns 29 and 61, which are 32 apart, so the remainder is 29 for both. A
  // wrong index would hit a label, and no label of the key part has that remainder.
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(main_form_layout()[key_field_index(i)].col % 32, 29);
  for (int k = 0; k < 6; ++k)
    EXPECT_EQ(main_form_layout()[colour_field_index(k)].col, 61);
}

TEST(ScreensTest, FormAfterLoading) {
  ProgramRun run;
  run.put_sample();
  // No keys are scripted, so the run stops while the program waits for input and the form is still
  // on the screen to be examined.
  EXPECT_FALSE(run.run({}).completed);  // waits on the form
  EXPECT_EQ(screen_of(run), sample_form());
  // A one-digit key is followed by an empty cell.
  EXPECT_EQ(run.machine.CellAt(6, 29), (pc::Cell{0x00, 0x17}));
  // CellAt counts rows and columns from 0, so (1, 25) is layout row 2, column 26. Bright text
  // differs from normal text by the intensity bit alone: 17h with 08h added is 1Fh.
  EXPECT_EQ(run.machine.CellAt(1, 25).attribute, 0x1F);  // title
  EXPECT_EQ(run.machine.CellAt(5, 15).attribute, 0x1F);  // heading
  EXPECT_EQ(run.machine.CellAt(6, 19).attribute, 0x17);  // label
  EXPECT_EQ(run.machine.CellAt(23, 28).attribute,
            0x1F);  // "Help" of the legend
  EXPECT_EQ(run.machine.CellAt(23, 25).attribute, 0x17);  // "F1 "
  EXPECT_EQ(run.machine.CellAt(24, 0).attribute, 0x17);   // cleared in class 0
  EXPECT_EQ(run.cursor(),
            (std::pair<int, int>{6, 28}));  // the key field of "Help"
}

// Covers three kinds of bad input at once: a key number out of range, a duplicate and a value that
// is not hexadecimal. Of two equal keys the later one is marked and the first keeps its normal
// look.
TEST(ScreensTest, MarkedFieldsShowBrightWithTheCursorInTheFirst) {
  ProgramRun run;
  run.put_sample();
  // "Page/Half" gets 0, "Top" keeps its 4, "Right" gets the 4 too, and the
  // last colour gets "zz".
  run.keys.Key(key::kTab).Type("0 ");
  // The blank after the 0 fills the field, so the cursor has already moved on to "End". Five tabs
  // then pass "Top", "RFind", "RCmd" and "Left" and stop at "Right".
  run.keys.Keys({key::kTab, key::kTab, key::kTab, key::kTab, key::kTab})
      .Type("4 ");
  // Ctrl-Home returns to the first input, and a back tab from there wraps round to the last
  // colour. F2 then asks for the update.
  run.keys.Key(key::kCtrlHome).Key(key::kBackTab).Type("zz").Key(key::F(2));
  // The rejected update leads back to the form, where the program waits again after the scripted
  // keys run out.
  EXPECT_FALSE(run.run({}).completed);
  std::vector<std::string> rows = sample_form();
  rows[6] = line({{20, "Help"}, {29, "1"}, {47, "Page/Half"}, {61, "0"}});
  rows[9] = line({{20, "Left"}, {29, "7"}, {51, "Right"}, {61, "4"}});
  rows[21] =
      line({{19, "Display attribute on exit from Peruza ==>"}, {61, "zz"}});
  EXPECT_EQ(screen_of(run), rows);
  // Both cells of a field turn bright, including the second cell of the one-digit keys.
  for (auto [r, c] : {std::pair{6, 60}, std::pair{9, 60}, std::pair{21, 60}}) {
    EXPECT_EQ(run.machine.CellAt(r, c).attribute, 0x1F) << r;
    EXPECT_EQ(run.machine.CellAt(r, c + 1).attribute, 0x1F) << r;
  }
  EXPECT_EQ(run.machine.CellAt(7, 60).attribute, 0x17);  // "Top" keeps its 4
  // The cursor goes to the first marked field in form order, "Page/Half", although the last one
  // typed was the colour at the bottom.
  EXPECT_EQ(run.cursor(), (std::pair<int, int>{6, 60}));
}

// The expected text is written out instead of being taken from help_page_1_layout(), so a change
// of wording has to be made in both places. Only the Enter key picture varies by machine and comes
// in as enter.
std::vector<std::string> help_page_1(const std::string& enter) {
  std::vector<std::string> rows(25);
  rows[0] = line({{37, "- 1 -"}});
  rows[2] = line({{21, "Help for DOS Peruza Customization"}});
  rows[5] = line(
      {{7,
        "Use this program to reorder the command definitions on different"}});
  rows[6] = line(
      {{3,
        "function keys or to change the screen colors used by DOS Peruza."}});
  rows[9] = line(
      {{7, "The top part of the screen lets you reorder the function key"}});
  rows[10] = line({{3,
                    "definitions. The left part of each column displays the "
                    "commands currently"}});
  rows[11] = line({{3,
                    "assigned to each function key. Rearrange the numbers (1 "
                    "through 10)"}});
  rows[12] = line({{3,
                    "in the right part of each column to select the new "
                    "function keys for"}});
  rows[13] = line({{3, "the commands listed."}});
  rows[16] = line(
      {{7, "The lower part of the screen lets you change the colors that"}});
  rows[17] = line(
      {{3,
        "DOS Peruza displays when using a color monitor. Select new colors"}});
  rows[18] = line({{3,
                    "by changing the values of bytes listed for each color "
                    "attribute and"}});
  rows[19] = line({{3, "color register field."}});
  rows[23] = line({{3, "Press <" + enter + " to continue"}});
  return rows;
}

std::vector<std::string> help_page_2(const std::string& enter) {
  // As on the first page, rows count from 0: the prompt of layout row 25 is rows[24], the bottom
  // line of the screen.
  std::vector<std::string> rows(25);
  rows[0] = line({{37, "- 2 -"}});
  rows[2] = line({{3, "Display attributes consist of two parts:"}});
  rows[4] = line({{18, "o  Background (x)       o  Foreground (y)"}});
  rows[6] = line({{3, "Possible values for x and y are:"}});
  rows[8] = line(
      {{10, "0 = Black    4 = Red       8 = Dark Grey     C = Light Red"}});
  rows[9] = line(
      {{10, "1 = Blue     5 = Magenta   9 = Light Blue    D = Light Magenta"}});
  rows[10] =
      line({{10, "2 = Green    6 = Brown     A = Light Green   E = Yellow"}});
  rows[11] =
      line({{10, "3 = Cyan     7 = Grey      B = Light Cyan    F = White"}});
  rows[13] = line({{3,
                    "For background colors, use values 0 through 7 only. On "
                    "some monitors (i.e."}});
  rows[14] = line({{3,
                    "6615 PC), values 8 through F work the same as 0 through "
                    "7. For these"}});
  rows[15] = line({{3,
                    "monitors, use a different color for the found text "
                    "display attribute."}});
  rows[17] = line({{3, "Suggested border color register values:"}});
  rows[19] = line({{10, "00 = Black    02 = Green    01 = Blue    04 = Red"}});
  rows[21] = line(
      {{3,
        "Note: Border colors do not function with displays attached to the"}});
  rows[22] = line({{3, "Chromabox."}});
  rows[24] = line({{3, "Press <" + enter + " to return"}});
  return rows;
}

// Runs the help pages on three machine set-ups, which differ in the attributes used and in how the
// Enter key is drawn.
TEST(ScreensTest, HelpPagesOnBothKindsOfMachine) {
  struct Case {
    const char* name;
    pc::MachineConfig config;
    std::string enter;
    uint8_t normal;
    uint8_t bright;
  };
  // In each case bright is normal with 08h added, even for class 3, where 00h becomes 08h. The
  // substitute "--'" is three characters long like the bytes it replaces, so the rest of the
  // prompt keeps its columns.
  const Case cases[] = {
      {"colour", machine_of(0xFC, 3), "\xC4\xC4\xD9", 0x17, 0x1F},
      {"monochrome", machine_of(0xFC, 7), "\xC4\xC4\xD9", 0x07, 0x0F},
      {"class 3", machine_of(0x3A, 8), "--'", 0x00, 0x08}};
  for (const Case& c : cases) {
    ProgramRun first(c.config);
    first.put_sample();
    // F1 alone leaves the program waiting on the first page, which keeps that page on the screen
    // for the checks.
    first.keys.Key(key::F(1));
    EXPECT_FALSE(first.run({}).completed);
    EXPECT_EQ(screen_of(first), help_page_1(c.enter)) << c.name;
    // The heading at layout row 3, column 21 stands for the bright fields, and the prompt at row
    // 24, column 3 for the normal ones.
    EXPECT_EQ(first.machine.CellAt(2, 20).attribute, c.bright) << c.name;
    EXPECT_EQ(first.machine.CellAt(23, 2).attribute, c.normal) << c.name;

    // The second page needs a run of its own, because a run can only be examined where its keys
    // end. The new ProgramRun starts with no files, so the sample has to be put in place again.
    ProgramRun second(c.config);
    second.put_sample();
    second.keys.Key(key::F(1)).Key(key::kEnter);
    EXPECT_FALSE(second.run({}).completed);
    // Finding the same Enter key picture here shows that the substitution reaches the prompts of
    // both pages, not just the first.
    EXPECT_EQ(screen_of(second), help_page_2(c.enter)) << c.name;
  }
}

}  // namespace
}  // namespace customizer
