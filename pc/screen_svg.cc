#include "pc/screen_svg.h"

#include <initializer_list>
#include <map>
#include <string_view>

#include "pc/assert.h"
#include "pc/cp437.h"

namespace pc {
namespace {

constexpr const char* kPalette[16] = {
    "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA",
    "#AA5500", "#AAAAAA", "#555555", "#5555FF", "#55FF55", "#55FFFF",
    "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"};

constexpr uint8_t kMonochromeMode = 7;
constexpr int kFontSize = 15;
// The baseline of the glyphs, from the top of their cell.
constexpr int kBaseline = 12;

// The arms of the line and corner characters B3h..DAh, as four digits for
// up, down, left and right: 0 none, 1 a single line, 2 a double line.
constexpr uint8_t kFirstBoxCode = 0xB3;
constexpr uint8_t kLastBoxCode = 0xDA;
constexpr const char* kArms[kLastBoxCode - kFirstBoxCode + 1] = {
    "1100", "1110", "1120", "2210", "0210", "0120", "2220", "2200",  // B3h
    "0220", "2020", "2010", "1020", "0110", "1001", "1011", "0111",  // BBh
    "1101", "0011", "1111", "1102", "2201", "2002", "0202", "2022",  // C3h
    "0222", "2202", "0022", "2222", "1022", "2011", "0122", "0211",  // CBh
    "2001", "1002", "0102", "0201", "2211", "1122", "1010", "0101",  // D3h
};

// How a cell is shown: its colours (0..15) and whether it is underlined.
struct Look {
  int fg = 7;
  int bg = 0;
  bool underline = false;
};

Look LookOf(uint8_t attribute, uint8_t mode) {
  Look look;
  if (mode != kMonochromeMode) {
    look.fg = attribute & 0x0F;
    look.bg = (attribute >> 4) & 0x07;
    return look;
  }
  // The monochrome display: foreground and background 0 hide the
  // character, background 7 with foreground 0 is reverse, foreground 1
  // on background 0 is underlined, and bit 3 brightens the rest.
  const int fg = attribute & 0x07;
  const int bg = (attribute >> 4) & 0x07;
  if (fg == 0 && bg == 0) {
    look.fg = 0;
  } else if (fg == 0 && bg == 7) {
    look.fg = 0;
    look.bg = 7;
  } else {
    look.fg = (attribute & 0x08) != 0 ? 15 : 7;
    look.underline = fg == 1 && bg == 0;
  }
  return look;
}

// Appends the pieces to out in order. The document is built by appending
// because g++ 12 wrongly warns (-Wrestrict) about the copies that it inlines
// for a literal followed by a std::string.
void Add(std::string& out, std::initializer_list<std::string_view> pieces) {
  for (std::string_view piece : pieces) out.append(piece);
}

// Formats a length given in half pixels as a number of pixels ("4",
// "4.5").
std::string Px(int halves) {
  std::string text = std::to_string(halves / 2);
  if (halves % 2 != 0) text += ".5";
  return text;
}

bool IsBox(uint8_t code) {
  return code >= kFirstBoxCode && code <= kLastBoxCode;
}

bool IsBlock(uint8_t code) {
  return (code >= 0xB0 && code <= 0xB2) || (code >= 0xDB && code <= 0xDF);
}

bool IsBlank(uint8_t code) {
  const char32_t glyph = Cp437ToUnicode(code);
  return glyph == U' ' || glyph == U'\u00A0';
}

// Appends to path, as SVG path commands, the line segments of a line or
// corner character in the cell whose top left corner is (x, y), in half
// pixels. Lines are one pixel wide and lie on the pixel centres: a single
// line runs through the cell's centre, and a double line runs two pixels to
// either side of it. Each arm runs from its cell edge to where it meets the
// others, and half a pixel further, so that the corners close.
void AddBoxLines(uint8_t code, int x, int y, std::string& path) {
  const char* arms = kArms[code - kFirstBoxCode];
  const int up = arms[0] - '0', down = arms[1] - '0';
  const int left = arms[2] - '0', right = arms[3] - '0';
  constexpr int kWidth = 2 * kSvgCellWidth, kHeight = 2 * kSvgCellHeight;
  constexpr int kGap = 4;             // two pixels
  const int cx = x + 9, cy = y + 17;  // the centre pixel's middle
  auto horizontal = [&](int row, int from, int to) {
    Add(path, {"M", Px(from), " ", Px(row), "H", Px(to)});
  };
  auto vertical = [&](int col, int from, int to) {
    Add(path, {"M", Px(col), " ", Px(from), "V", Px(to)});
  };
  // Where an arm's line ends near the centre, as an offset from the
  // centre towards the arm (negative) or away from it (positive). A
  // single line stops at the far line of a double line that crosses it,
  // and at the near line of one that only starts there. Each line of a
  // double arm stops at the line that it turns into.
  auto single_end = [&](int side_a, int side_b) {
    if (side_a == 2 && side_b == 2) return -kGap;
    if (side_a == 2 || side_b == 2) return kGap;
    return 0;
  };
  auto rail_end = [&](int own_side, int other_side) {
    if (own_side == 2) return -kGap;
    if (other_side == 2) return kGap;
    return 0;
  };
  if (right == 1) horizontal(cy, cx - single_end(up, down) - 1, x + kWidth);
  if (left == 1) horizontal(cy, x, cx + single_end(up, down) + 1);
  if (down == 1) vertical(cx, cy - single_end(left, right) - 1, y + kHeight);
  if (up == 1) vertical(cx, y, cy + single_end(left, right) + 1);
  if (right == 2) {
    horizontal(cy - kGap, cx - rail_end(up, down) - 1, x + kWidth);
    horizontal(cy + kGap, cx - rail_end(down, up) - 1, x + kWidth);
  }
  if (left == 2) {
    horizontal(cy - kGap, x, cx + rail_end(up, down) + 1);
    horizontal(cy + kGap, x, cx + rail_end(down, up) + 1);
  }
  if (down == 2) {
    vertical(cx - kGap, cy - rail_end(left, right) - 1, y + kHeight);
    vertical(cx + kGap, cy - rail_end(right, left) - 1, y + kHeight);
  }
  if (up == 2) {
    vertical(cx - kGap, y, cy + rail_end(left, right) + 1);
    vertical(cx + kGap, y, cy + rail_end(right, left) + 1);
  }
}

// Returns the rectangle of a block or shade character in the cell whose top
// left corner is (x, y), in whole pixels.
std::string BlockRect(uint8_t code, int x, int y, int colour) {
  int left = 0, top = 0, width = 2 * kSvgCellWidth, height = 2 * kSvgCellHeight;
  std::string opacity;
  switch (code) {
    case 0xB0:
      opacity = "0.25";
      break;
    case 0xB1:
      opacity = "0.5";
      break;
    case 0xB2:
      opacity = "0.75";
      break;
    case 0xDC:  // the lower half
      top = height / 2;
      height /= 2;
      break;
    case 0xDD:  // the left half
      width /= 2;
      break;
    case 0xDE:  // the right half
      left = width / 2;
      width -= left;
      break;
    case 0xDF:  // the upper half
      height /= 2;
      break;
    default:  // DBh, the full block
      break;
  }
  std::string rect;
  Add(rect, {"<rect x=\"", Px(2 * x + left), "\" y=\"", Px(2 * y + top),
             "\" width=\"", Px(width), "\" height=\"", Px(height), "\" fill=\"",
             kPalette[colour], "\""});
  if (!opacity.empty()) Add(rect, {" fill-opacity=\"", opacity, "\""});
  rect += "/>\n";
  return rect;
}

void AppendEscaped(std::string& out, uint8_t code) {
  switch (code) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    default:
      out += Cp437ToUtf8(code);
      break;
  }
}

// Returns the background colour of most cells. That colour fills the
// picture first, so that only the runs of the other colours are drawn over
// it and no renderer shows a seam between rows of that colour.
int CommonBackground(const ScreenCopy& screen) {
  int counts[16] = {};
  for (const Cell& cell : screen.cells) {
    ++counts[LookOf(cell.attribute, screen.mode).bg];
  }
  int base = 0;
  for (int colour = 1; colour < 16; ++colour) {
    if (counts[colour] > counts[base]) base = colour;
  }
  return base;
}

// What the picture draws over its background, each kind in a group of its
// own.
struct Layers {
  std::string backgrounds;
  std::string blocks;
  std::string glyphs;
  // The line characters' paths by colour, in the order of the palette.
  std::map<int, std::string> lines;
};

// Appends the runs of the background colours other than base in row r.
void AddBackgrounds(const ScreenCopy& screen, int r, int base,
                    std::string& backgrounds) {
  const int y = r * kSvgCellHeight;
  int run_start = 0;
  for (int c = 1; c <= screen.columns; ++c) {
    const int bg = LookOf(screen.At(r, run_start).attribute, screen.mode).bg;
    if (c < screen.columns &&
        LookOf(screen.At(r, c).attribute, screen.mode).bg == bg) {
      continue;
    }
    if (bg != base) {
      Add(backgrounds, {"<rect x=\"", std::to_string(run_start * kSvgCellWidth),
                        "\" y=\"", std::to_string(y), "\" width=\"",
                        std::to_string((c - run_start) * kSvgCellWidth),
                        "\" height=\"", std::to_string(kSvgCellHeight),
                        "\" fill=\"", kPalette[bg], "\"/>\n"});
    }
    run_start = c;
  }
}

// Adds the characters of row r: underlines and line characters as paths,
// block characters as rectangles, and glyphs in runs of one colour. A blank
// or a drawn character ends a run.
void AddCharacters(const ScreenCopy& screen, int r, Layers& layers) {
  const int y = r * kSvgCellHeight;
  std::string text, positions;
  int text_colour = -1;
  auto end_text = [&] {
    if (text.empty()) return;
    Add(layers.glyphs,
        {"<text x=\"", positions, "\" y=\"", std::to_string(y + kBaseline),
         "\" fill=\"", kPalette[text_colour], "\">", text, "</text>\n"});
    text.clear();
    positions.clear();
  };
  for (int c = 0; c < screen.columns; ++c) {
    const Cell& cell = screen.At(r, c);
    const Look look = LookOf(cell.attribute, screen.mode);
    const int x = c * kSvgCellWidth;
    if (look.underline) {
      Add(layers.lines[look.fg], {"M", std::to_string(x), " ", Px(2 * y + 29),
                                  "H", std::to_string(x + kSvgCellWidth)});
    }
    if (IsBlank(cell.character) || IsBox(cell.character) ||
        IsBlock(cell.character) || look.fg != text_colour) {
      end_text();
    }
    if (IsBox(cell.character)) {
      AddBoxLines(cell.character, 2 * x, 2 * y, layers.lines[look.fg]);
    } else if (IsBlock(cell.character)) {
      layers.blocks += BlockRect(cell.character, x, y, look.fg);
    } else if (!IsBlank(cell.character)) {
      if (!positions.empty()) positions += ' ';
      positions += std::to_string(x);
      AppendEscaped(text, cell.character);
      text_colour = look.fg;
    }
  }
  end_text();
}

// Returns the SVG document of a picture of width by height pixels, filled
// with the background colour base and with the layers drawn over it.
std::string Document(int width, int height, int base, const Layers& layers) {
  const std::string w = std::to_string(width), h = std::to_string(height);
  std::string svg;
  Add(svg, {"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"",
            w,
            "\" height=\"",
            h,
            "\" viewBox=\"0 0 ",
            w,
            " ",
            h,
            "\">\n",
            "<rect width=\"",
            w,
            "\" height=\"",
            h,
            "\" fill=\"",
            kPalette[base],
            "\"/>\n",
            "<g shape-rendering=\"crispEdges\">\n",
            layers.backgrounds,
            "</g>\n<g shape-rendering=\"crispEdges\">\n",
            layers.blocks,
            "</g>\n",
            "<g fill=\"none\" stroke-width=\"1\">\n"});
  for (const auto& [colour, path] : layers.lines) {
    Add(svg, {"<path stroke=\"", kPalette[colour], "\" d=\"", path, "\"/>\n"});
  }
  Add(svg,
      {"</g>\n<g font-family=\"DejaVu Sans Mono, Liberation Mono, Menlo, "
       "Consolas, monospace\" font-size=\"",
       std::to_string(kFontSize), "\">\n", layers.glyphs, "</g>\n</svg>\n"});
  return svg;
}

}  // namespace

const char* PcColour(int colour) {
  DOSUTILS_ASSERT(colour >= 0 && colour <= 15);
  return kPalette[colour & 0x0F];
}

std::string ScreenSvg(const ScreenCopy& screen) {
  const int base = CommonBackground(screen);
  Layers layers;
  for (int r = 0; r < screen.rows; ++r) {
    AddBackgrounds(screen, r, base, layers.backgrounds);
    AddCharacters(screen, r, layers);
  }
  return Document(screen.columns * kSvgCellWidth, screen.rows * kSvgCellHeight,
                  base, layers);
}

}  // namespace pc
