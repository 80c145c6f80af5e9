/*
 * Holds the fixed layouts of the form and its two help pages as constant tables, and builds the
 * live panel tables of a run from them. Each entry gives a 1-based row and column, an attribute,
 * flags and the starting text. The constants stay as they are; values are filled in and edited in
 * the PanelTable members of Screens. Other code finds fields by their index in a table, so the
 * order of the entries matters as much as their places on the screen.
 */
#include "customizer/screens.h"

#include <array>

#include "panel/panel_field.h"

namespace customizer {
namespace {

using panel::PA_BRIGHT;
using panel::PA_NORMAL;
using panel::PF_AUTO_NEXT;
using panel::PF_STATIC;

// S marks fixed text. A marks an input field that hands the cursor to the next input once its last
// cell is typed.
constexpr uint8_t S = PF_STATIC;
constexpr uint8_t A = PF_AUTO_NEXT;

// From entry 5 on, each label is directly followed by its input, which is what key_field_index and
// colour_field_index count on. Command 0 is entry 6 and command 9 entry 24; the attribute bytes
// run from entry 28 to 38. An entry added or moved before these shifts them, and values would then
// land in labels. The starting text also sets an input's width, two cells, hence the blank in "1
// ". The array size must match the list: with too few entries the rest would silently be empty
// fields.
constexpr std::array<FieldSpec, 45> MAIN_FORM = {{
    {2, 26, PA_BRIGHT, S, "DOS Peruza Customization V1.12a"},
    {3, CENTRED, PA_NORMAL, S, PROPRIETARY_NOTICE},
    {4, CENTRED, PA_NORMAL, S, INTERNAL_USE_NOTICE},
    {6, 16, PA_BRIGHT, S, "Function    FKey"},
    {6, 48, PA_BRIGHT, S, "Function    FKey"},
    {7, 20, PA_NORMAL, S, "Help"},
    {7, 29, PA_NORMAL, A, "1 "},
    {7, 47, PA_NORMAL, S, "Page/Half"},
    {7, 61, PA_NORMAL, A, "2 "},
    {8, 21, PA_NORMAL, S, "End"},
    {8, 29, PA_NORMAL, A, "3 "},
    {8, 53, PA_NORMAL, S, "Top"},
    {8, 61, PA_NORMAL, A, "4 "},
    {9, 19, PA_NORMAL, S, "RFind"},
    {9, 29, PA_NORMAL, A, "5 "},
    {9, 52, PA_NORMAL, S, "RCmd"},
    {9, 61, PA_NORMAL, A, "6 "},
    {10, 20, PA_NORMAL, S, "Left"},
    {10, 29, PA_NORMAL, A, "7 "},
    {10, 51, PA_NORMAL, S, "Right"},
    {10, 61, PA_NORMAL, A, "8 "},
    {11, 18, PA_NORMAL, S, "Bottom"},
    {11, 29, PA_NORMAL, A, "9 "},
    {11, 48, PA_NORMAL, S, "Text/Hex"},
    {11, 61, PA_NORMAL, A, "10"},
    {14, 8, PA_NORMAL, S,
     "If you use a graphics display adapter, the following attribute"},
    {15, 8, PA_NORMAL, S, "bytes will be used when in color mode:"},
    {17, 45, PA_NORMAL, S, "Normal text ==>"},
    {17, 61, PA_NORMAL, A, "??"},
    {18, 21, PA_NORMAL, S, "Title, Command line, and Found text ==>"},
    {18, 61, PA_NORMAL, A, "??"},
    {19, 43, PA_NORMAL, S, "Function keys ==>"},
    {19, 61, PA_NORMAL, A, "??"},
    {20, 25, PA_NORMAL, S, "Border color on entry to Peruza ==>"},
    {20, 61, PA_NORMAL, A, "??"},
    {21, 24, PA_NORMAL, S, "Border color on exit from Peruza ==>"},
    {21, 61, PA_NORMAL, A, "??"},
    {22, 19, PA_NORMAL, S, "Display attribute on exit from Peruza ==>"},
    {22, 61, PA_NORMAL, A, "??"},
    {24, 26, PA_NORMAL, S, "F1 "},
    {24, 29, PA_BRIGHT, S, "Help"},
    {24, 36, PA_NORMAL, S, "F2 "},
    {24, 39, PA_BRIGHT, S, "Update"},
    {24, 48, PA_NORMAL, S, "F10 "},
    {24, 52, PA_BRIGHT, S, "Quit"},
}};

// The prompt has to stay the last entry, and its three Enter key bytes have to start at text
// position 7, right behind "Press <", since ENTER_KEY_POSITION describes them that way. The blank
// after \xD9 also ends the hex escape; a following letter from A to F or a digit would be read as
// part of it.
constexpr std::array<FieldSpec, 14> HELP_PAGE_1 = {{
    {1, 37, PA_NORMAL, S, "- 1 -"},
    {3, 21, PA_BRIGHT, S, "Help for DOS Peruza Customization"},
    {6, 7, PA_NORMAL, S,
     "Use this program to reorder the command definitions on different"},
    {7, 3, PA_NORMAL, S,
     "function keys or to change the screen colors used by DOS Peruza."},
    {10, 7, PA_NORMAL, S,
     "The top part of the screen lets you reorder the function key"},
    {11, 3, PA_NORMAL, S,
     "definitions. The left part of each column displays the commands "
     "currently"},
    {12, 3, PA_NORMAL, S,
     "assigned to each function key. Rearrange the numbers (1 through 10)"},
    {13, 3, PA_NORMAL, S,
     "in the right part of each column to select the new function keys for"},
    {14, 3, PA_NORMAL, S, "the commands listed."},
    {17, 7, PA_NORMAL, S,
     "The lower part of the screen lets you change the colors that"},
    {18, 3, PA_NORMAL, S,
     "DOS Peruza displays when using a color monitor. Select new colors"},
    {19, 3, PA_NORMAL, S,
     "by changing the values of bytes listed for each color attribute and"},
    {20, 3, PA_NORMAL, S, "color register field."},
    {24, 3, PA_NORMAL, S, "Press <\xC4\xC4\xD9 to continue"},
}};

// The prompt is on row 25 here but on row 24 of the first page, so it is known by being the last
// entry, not by its row. Its text must also begin with the seven characters "Press <" to keep the
// Enter key bytes at position 7.
constexpr std::array<FieldSpec, 16> HELP_PAGE_2 = {{
    {1, 37, PA_NORMAL, S, "- 2 -"},
    {3, 3, PA_NORMAL, S, "Display attributes consist of two parts:"},
    {5, 18, PA_NORMAL, S, "o  Background (x)       o  Foreground (y)"},
    {7, 3, PA_NORMAL, S, "Possible values for x and y are:"},
    {9, 10, PA_NORMAL, S,
     "0 = Black    4 = Red       8 = Dark Grey     C = Light Red"},
    {10, 10, PA_NORMAL, S,
     "1 = Blue     5 = Magenta   9 = Light Blue    D = Light Magenta"},
    {11, 10, PA_NORMAL, S,
     "2 = Green    6 = Brown     A = Light Green   E = Yellow"},
    {12, 10, PA_NORMAL, S,
     "3 = Cyan     7 = Grey      B = Light Cyan    F = White"},
    {14, 3, PA_NORMAL, S,
     "For background colors, use values 0 through 7 only. On some monitors "
     "(i.e."},
    {15, 3, PA_NORMAL, S,
     "6615 PC), values 8 through F work the same as 0 through 7. For these"},
    {16, 3, PA_NORMAL, S,
     "monitors, use a different color for the found text display attribute."},
    {18, 3, PA_NORMAL, S, "Suggested border color register values:"},
    {20, 10, PA_NORMAL, S, "00 = Black    02 = Green    01 = Blue    04 = Red"},
    {22, 3, PA_NORMAL, S,
     "Note: Border colors do not function with displays attached to the"},
    {23, 3, PA_NORMAL, S, "Chromabox."},
    {25, 3, PA_NORMAL, S, "Press <\xC4\xC4\xD9 to return"},
}};

}  // namespace

// The spans refer to static constant arrays and so stay valid for the whole program. They show the
// starting layout, with CENTRED still unresolved, and never what a user has typed.
std::span<const FieldSpec> main_form_layout() { return MAIN_FORM; }
std::span<const FieldSpec> help_page_1_layout() { return HELP_PAGE_1; }
std::span<const FieldSpec> help_page_2_layout() { return HELP_PAGE_2; }

// Each Screens starts again from the constant layouts, so input from an earlier run does not carry
// over into a new one.
Screens::Screens()
    : main_form(MAIN_FORM),
      help_page_1(HELP_PAGE_1),
      help_page_2(HELP_PAGE_2) {}

}  // namespace customizer
