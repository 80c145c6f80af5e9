#ifndef HOST_TERMINAL_CELL_STYLE_H_
#define HOST_TERMINAL_CELL_STYLE_H_

#include <cstdint>

namespace pc {

// How one attribute byte is shown on the terminal.
struct CellStyle {
  // Terminal colour numbers in ANSI order (0 black, 1 red, 2 green,
  // 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white; 8..15 the bright ones).
  // Unused for monochrome renditions.
  int fg = 7;
  int bg = 0;
  bool bold = false;   // Bright (intensity bit) on a monochrome display.
  bool blink = false;  // The attribute's bit 7.
  bool underline = false;
  bool reverse = false;
  bool hidden = false;  // Drawn as a blank.
  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

// Returns the terminal colour of PC colour 0..15. The PC's colours are
// black, blue, green, cyan, red, magenta, brown and light grey, followed by
// their bright forms.
int AnsiColour(int pc_colour);

// Returns the style of attribute in the colour text modes. Bits 0..3 are
// the foreground, including its bright half, bits 4..6 the background, and
// bit 7 is blink (the PC's default meaning of that bit).
CellStyle ColourStyle(uint8_t attribute);

// Returns the style of attribute as the monochrome adapter renders it, for
// mode 7 and for the colour modes on a terminal without colours.
// Foreground and background 0 is hidden, background 7 with foreground 0 is
// reverse, foreground 1 with background 0 is underline, and anything else
// is normal. Bit 3 adds bright and bit 7 adds blink.
CellStyle MonoStyle(uint8_t attribute);

// What a terminal is asked to show for a cell of attribute in a video mode.
// In mode 7, and on a terminal without colours, this is the monochrome
// rendition. Otherwise it is the colour rendition with its colours
// (coloured). A bright foreground is then colour 8..15 on a terminal with
// 16 colours (bright), and its normal colour in bold on one with 8.
struct TerminalLook {
  CellStyle style;
  bool coloured = false;  // style.fg and style.bg are to be set.
};
TerminalLook LookOf(uint8_t attribute, uint8_t mode, bool colours, bool bright);

}  // namespace pc

#endif  // HOST_TERMINAL_CELL_STYLE_H_
