/*
 * Turns a PC attribute byte into a terminal style. LookOf picks the colour or the monochrome
 * rendition, then adapts bright foregrounds to terminals with 8 colours.
 */
#include "host/terminal/cell_style.h"

#include "pc/assert.h"

namespace pc {

int AnsiColour(int pc_colour) {
  DOSUTILS_ASSERT(pc_colour >= 0 && pc_colour <= 15);
  // PC order: black, blue, green, cyan, red, magenta, brown, light grey.
  static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  // Bit 3 carries over as the bright half: PC colour 9 gives 4 + 8 = 12.
  return kAnsi[pc_colour & 7] + ((pc_colour & 8) ? 8 : 0);
}

CellStyle ColourStyle(uint8_t attribute) {
  CellStyle s;
  s.fg = AnsiColour(attribute & 0x0F);
  s.bg = AnsiColour((attribute >> 4) & 0x07);
  s.blink = (attribute & 0x80) != 0;
  return s;
}

CellStyle MonoStyle(uint8_t attribute) {
  CellStyle s;
  int fg = attribute & 0x07;
  int bg = (attribute >> 4) & 0x07;
  s.blink = (attribute & 0x80) != 0;
  // Bit 3 is not looked at here, so 0x08 and 0x88 are hidden too, without bold or blink.
  if (fg == 0 && bg == 0) {
    s.hidden = true;
    s.blink = false;
    return s;
  }
  s.bold = (attribute & 0x08) != 0;
  if (bg == 7 && fg == 0) {
    s.reverse = true;
  } else if (fg == 1 && bg == 0) {
    s.underline = true;
  }
  return s;
}

TerminalLook LookOf(uint8_t attribute, uint8_t mode, bool colours,
                    bool bright) {
  TerminalLook look;
  look.coloured = colours && mode != 7;
  look.style = look.coloured ? ColourStyle(attribute) : MonoStyle(attribute);
  // For example, 0x0C has foreground 9, which becomes 1 in bold.
  if (look.coloured && !bright && look.style.fg >= 8) {
    look.style.fg -= 8;
    look.style.bold = true;
  }
  return look;
}

}  // namespace pc
