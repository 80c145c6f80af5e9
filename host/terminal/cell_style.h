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
  bool bold = false;   // bright (intensity bit) on a monochrome display
  bool blink = false;  // the attribute's bit 7
  bool underline = false;
  bool reverse = false;
  bool hidden = false;  // drawn as a blank
  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

// The terminal colour of PC colour 0..15 (blue, green, cyan, red, magenta,
// brown, light grey, then their bright forms).
int AnsiColour(int pc_colour);

// Colour text modes: foreground bits 0..3 with their bright half, background
// bits 4..6, and bit 7 as blink (the PC's default meaning of that bit).
CellStyle ColourStyle(uint8_t attribute);

// The monochrome adapter's renditions (mode 7, and colour modes on a
// terminal without colours): foreground and background 0 hidden, background
// 7 with foreground 0 reverse, foreground 1 with background 0 underline,
// anything else normal; bit 3 bright and bit 7 blink on top.
CellStyle MonoStyle(uint8_t attribute);

// What a terminal is asked for to show a cell of attribute in a video mode:
// the monochrome rendition in mode 7 and on a terminal without colours,
// else the colour rendition with its colours (coloured), where a bright
// foreground is colour 8..15 on a terminal with 16 colours (bright) and its
// normal colour in bold on one with 8.
struct TerminalLook {
  CellStyle style;
  bool coloured = false;  // style.fg and style.bg are to be set
};
TerminalLook LookOf(uint8_t attribute, uint8_t mode, bool colours, bool bright);

}  // namespace pc

#endif  // HOST_TERMINAL_CELL_STYLE_H_
