#ifndef PC_SCREEN_SVG_H_
#define PC_SCREEN_SVG_H_

#include <string>

#include "pc/screen_copy.h"

namespace pc {

// The size in pixels of one character cell of the picture, which is the
// VGA's character box.
inline constexpr int kSvgCellWidth = 9;
inline constexpr int kSvgCellHeight = 16;

// Returns the colour that the VGA shows in its text modes for PC colour
// 0..15, as "#RRGGBB" (blue #0000AA, brown #AA5500, ...).
const char* PcColour(int colour);

// Returns a picture of a text screen as an SVG document, drawn as the PC's
// display shows it. Each cell is kSvgCellWidth by kSvgCellHeight pixels.
// The cells use the PC's sixteen colours: the foreground comes from bits
// 0..3 of the attribute and the background from bits 4..6, and bit 7
// (blink) is shown in its visible phase. In mode 7 the cells use the
// monochrome display's normal, bright, reverse, underlined and hidden
// renditions instead. The line and corner characters (B3h..DAh) and the
// block characters (B0h..B2h, DBh..DFh) are drawn as lines and rectangles,
// so that they join up whatever font shows the rest. Every other character
// is a glyph of a monospace font, placed in its cell. The document holds
// nothing but the screen, so the same screen always gives the same bytes.
std::string ScreenSvg(const ScreenCopy& screen);

}  // namespace pc

#endif  // PC_SCREEN_SVG_H_
