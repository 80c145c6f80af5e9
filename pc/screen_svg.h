#ifndef PC_SCREEN_SVG_H_
#define PC_SCREEN_SVG_H_

#include <string>

#include "pc/screen_copy.h"

namespace pc {

// One character cell of the picture, in pixels: the VGA's character box.
inline constexpr int kSvgCellWidth = 9;
inline constexpr int kSvgCellHeight = 16;

// The colour of PC colour 0..15 as the VGA shows it in its text modes, as
// "#RRGGBB" (blue #0000AA, brown #AA5500, ...).
const char* PcColour(int colour);

// The picture of a text screen as an SVG document, as the PC's display
// shows it: each cell kSvgCellWidth by kSvgCellHeight pixels, in the PC's
// sixteen colours (the foreground from bits 0..3 of the attribute, the
// background from bits 4..6; bit 7, blink, is shown in its visible phase),
// or in mode 7 as the monochrome display's normal, bright, reverse,
// underlined and hidden renditions. The line and corner characters
// (B3h..DAh) and the block characters (B0h..B2h, DBh..DFh) are drawn as
// lines and rectangles, so that they join whatever font shows the rest;
// every other character is a glyph of a monospace font, placed at its
// cell. The document holds nothing but the screen, so the same screen
// always gives the same bytes.
std::string ScreenSvg(const ScreenCopy& screen);

}  // namespace pc

#endif  // PC_SCREEN_SVG_H_
