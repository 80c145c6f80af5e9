#include "pc/screen_svg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "pc/cp437.h"
#include "pc/screen_copy.h"

namespace pc {
namespace {

ScreenCopy Blank(int rows, int columns, uint8_t mode = 3) {
  ScreenCopy s;
  s.mode = mode;
  s.rows = rows;
  s.columns = columns;
  s.cells.assign(static_cast<size_t>(rows * columns), Cell{});
  return s;
}

void Put(ScreenCopy& s, int row, int col, const std::vector<uint8_t>& codes,
         uint8_t attribute = 0x07) {
  for (size_t i = 0; i < codes.size(); ++i) {
    s.cells[static_cast<size_t>(row * s.columns + col) + i] =
        Cell{codes[i], attribute};
  }
}

TEST(ScreenTextTest, EachRowAsUtf8GlyphsWithoutTheBlanksAtItsEnd) {
  ScreenCopy s = Blank(3, 6);
  Put(s, 0, 0, {0xDA, 0xC4, 0xBF});
  Put(s, 1, 1, {'A', 0x00, 'B', 0x82, 0x01}, 0x1E);
  EXPECT_EQ(ScreenText(s), "\u250C\u2500\u2510\n A B\u00E9\u263A\n\n");
}

// What a picture shows, read back from its elements: the glyph and its
// colour at each cell, the background colour of each cell, and the line
// segments and rectangles drawn.
struct Segment {
  double x1, y1, x2, y2;
  std::string colour;
};
struct Picture {
  int width = 0, height = 0;
  std::map<std::pair<int, int>, std::pair<std::string, std::string>> glyphs;
  std::string base;  // the background of every cell not in a run
  std::map<std::pair<int, int>, std::string> backgrounds;
  std::vector<Segment> segments;
  int rects = 0;
};

Picture Read(const std::string& svg) {
  Picture p;
  std::smatch m;
  EXPECT_TRUE(std::regex_search(
      svg, m, std::regex("^<svg [^>]*width=\"(\\d+)\" height=\"(\\d+)\"")));
  p.width = std::stoi(m[1]);
  p.height = std::stoi(m[2]);
  // The picture's own background, under the runs of other colours.
  EXPECT_TRUE(std::regex_search(
      svg, m,
      std::regex("^<svg [^>]*>\n<rect width=\"\\d+\" height=\"\\d+\" "
                 "fill=\"(#[0-9A-F]{6})\"/>\n")));
  p.base = m[1];
  // The groups in their order: backgrounds, blocks, lines, glyphs.
  std::vector<std::string> groups;
  for (size_t at = svg.find("<g "); at != std::string::npos;
       at = svg.find("<g ", at + 1)) {
    groups.push_back(svg.substr(at, svg.find("</g>", at) - at));
  }
  EXPECT_EQ(groups.size(), 4u);
  groups.resize(4);
  const std::regex rect(
      "<rect x=\"([0-9.]+)\" y=\"([0-9.]+)\" width=\"([0-9.]+)\" "
      "height=\"([0-9.]+)\" fill=\"(#[0-9A-F]{6})\"");
  for (auto it = std::sregex_iterator(groups[0].begin(), groups[0].end(), rect);
       it != std::sregex_iterator(); ++it) {
    const int x = std::stoi((*it)[1]), y = std::stoi((*it)[2]);
    const int w = std::stoi((*it)[3]);
    EXPECT_EQ(x % kSvgCellWidth, 0);
    EXPECT_EQ(w % kSvgCellWidth, 0);
    EXPECT_EQ(std::stoi((*it)[4]), kSvgCellHeight);
    for (int c = x / kSvgCellWidth; c < (x + w) / kSvgCellWidth; ++c) {
      EXPECT_EQ(p.backgrounds.count({y / kSvgCellHeight, c}), 0u);
      p.backgrounds[{y / kSvgCellHeight, c}] = (*it)[5];
    }
  }
  for (auto it = std::sregex_iterator(groups[1].begin(), groups[1].end(), rect);
       it != std::sregex_iterator(); ++it) {
    ++p.rects;
  }
  const std::regex path("<path stroke=\"(#[0-9A-F]{6})\" d=\"([^\"]*)\"/>");
  const std::regex move("M([0-9.]+) ([0-9.]+)([HV])([0-9.]+)");
  for (auto it = std::sregex_iterator(groups[2].begin(), groups[2].end(), path);
       it != std::sregex_iterator(); ++it) {
    const std::string d = (*it)[2];
    for (auto s = std::sregex_iterator(d.begin(), d.end(), move);
         s != std::sregex_iterator(); ++s) {
      const double x = std::stod((*s)[1]), y = std::stod((*s)[2]);
      const double to = std::stod((*s)[4]);
      if ((*s)[3] == "H") {
        p.segments.push_back({x, y, to, y, (*it)[1]});
      } else {
        p.segments.push_back({x, y, x, to, (*it)[1]});
      }
    }
  }
  const std::regex text(
      "<text x=\"([0-9 ]+)\" y=\"(\\d+)\" fill=\"(#[0-9A-F]{6})\">([^<]*)"
      "</text>");
  for (auto it = std::sregex_iterator(groups[3].begin(), groups[3].end(), text);
       it != std::sregex_iterator(); ++it) {
    std::vector<int> xs;
    std::string list = (*it)[1];
    for (size_t at = 0; at < list.size();) {
      size_t end = list.find(' ', at);
      if (end == std::string::npos) end = list.size();
      xs.push_back(std::stoi(list.substr(at, end - at)));
      at = end + 1;
    }
    std::string chars = std::regex_replace(
        std::regex_replace(
            std::regex_replace(std::string((*it)[4]), std::regex("&lt;"), "<"),
            std::regex("&gt;"), ">"),
        std::regex("&amp;"), "&");
    const int row = std::stoi((*it)[2]) / kSvgCellHeight;
    // One UTF-8 glyph for each position.
    size_t at = 0;
    for (int x : xs) {
      size_t len = 1;
      while (at + len < chars.size() &&
             (static_cast<uint8_t>(chars[at + len]) & 0xC0) == 0x80) {
        ++len;
      }
      p.glyphs[{row, x / kSvgCellWidth}] = {chars.substr(at, len), (*it)[3]};
      at += len;
    }
    EXPECT_EQ(at, chars.size()) << it->str();
  }
  return p;
}

TEST(ScreenSvgTest, EveryGlyphAndColourIsTheCellsOwn) {
  // Random characters of every kind except the drawn ones, in every
  // attribute, including the blink bit.
  ScreenCopy s = Blank(25, 80);
  std::mt19937 random(27);
  for (Cell& cell : s.cells) {
    do {
      cell.character = static_cast<uint8_t>(random() & 0xFF);
    } while ((cell.character >= 0xB0 && cell.character <= 0xDF));
    cell.attribute = static_cast<uint8_t>(random() & 0xFF);
  }
  Put(s, 3, 10, {'<', '&', '>', ' ', 0x00, 0xFF}, 0x4F);
  const Picture p = Read(ScreenSvg(s));
  EXPECT_EQ(p.width, 720);
  EXPECT_EQ(p.height, 400);
  EXPECT_TRUE(p.segments.empty());
  EXPECT_EQ(p.rects, 0);
  for (int r = 0; r < s.rows; ++r) {
    for (int c = 0; c < s.columns; ++c) {
      const Cell cell = s.At(r, c);
      const char32_t glyph = Cp437ToUnicode(cell.character);
      const auto shown = p.glyphs.find({r, c});
      if (glyph == U' ' || glyph == U'\u00A0') {
        EXPECT_TRUE(shown == p.glyphs.end()) << r << "," << c;
      } else {
        ASSERT_TRUE(shown != p.glyphs.end()) << r << "," << c;
        EXPECT_EQ(shown->second.first, Cp437ToUtf8(cell.character))
            << r << "," << c;
        EXPECT_EQ(shown->second.second, PcColour(cell.attribute & 0x0F))
            << r << "," << c;
      }
      const int bg = (cell.attribute >> 4) & 0x07;
      const auto back = p.backgrounds.find({r, c});
      EXPECT_EQ(back == p.backgrounds.end() ? p.base : back->second,
                PcColour(bg))
          << r << "," << c;
    }
  }
}

TEST(ScreenSvgTest, TheMonochromeModeShowsItsRenditions) {
  ScreenCopy s = Blank(1, 5, 7);
  Put(s, 0, 0, {'n'}, 0x07);
  Put(s, 0, 1, {'b'}, 0x0F);
  Put(s, 0, 2, {'r'}, 0x70);
  Put(s, 0, 3, {'h'}, 0x00);
  Put(s, 0, 4, {'u'}, 0x01);
  const std::string svg = ScreenSvg(s);
  const Picture p = Read(svg);
  EXPECT_EQ(p.glyphs.at({0, 0}).second, "#AAAAAA");
  EXPECT_EQ(p.glyphs.at({0, 1}).second, "#FFFFFF");
  EXPECT_EQ(p.glyphs.at({0, 2}).second, "#000000");
  EXPECT_EQ(p.backgrounds.at({0, 2}), "#AAAAAA");
  EXPECT_EQ(p.glyphs.at({0, 3}).second, "#000000");  // hidden on black
  EXPECT_EQ(p.base, "#000000");
  EXPECT_EQ(p.backgrounds.count({0, 3}), 0u);
  // The underline: one segment under the fifth cell.
  ASSERT_EQ(p.segments.size(), 1u);
  EXPECT_EQ(p.segments[0].x1, 36);
  EXPECT_EQ(p.segments[0].x2, 45);
  EXPECT_EQ(p.segments[0].y1, 14.5);
}

// The arms of a line character (up, down, left, right: 0 none, 1 single,
// 2 double), as the name of its Unicode glyph states them.
struct Arms {
  uint8_t code;
  const char* arms;
};
constexpr Arms kBoxes[] = {
    {0xB3, "1100"}, {0xB4, "1110"}, {0xB5, "1120"}, {0xB6, "2210"},
    {0xB7, "0210"}, {0xB8, "0120"}, {0xB9, "2220"}, {0xBA, "2200"},
    {0xBB, "0220"}, {0xBC, "2020"}, {0xBD, "2010"}, {0xBE, "1020"},
    {0xBF, "0110"}, {0xC0, "1001"}, {0xC1, "1011"}, {0xC2, "0111"},
    {0xC3, "1101"}, {0xC4, "0011"}, {0xC5, "1111"}, {0xC6, "1102"},
    {0xC7, "2201"}, {0xC8, "2002"}, {0xC9, "0202"}, {0xCA, "2022"},
    {0xCB, "0222"}, {0xCC, "2202"}, {0xCD, "0022"}, {0xCE, "2222"},
    {0xCF, "1022"}, {0xD0, "2011"}, {0xD1, "0122"}, {0xD2, "0211"},
    {0xD3, "2001"}, {0xD4, "1002"}, {0xD5, "0102"}, {0xD6, "0201"},
    {0xD7, "2211"}, {0xD8, "1122"}, {0xD9, "1010"}, {0xDA, "0101"},
};

// True when a segment passes within half a pixel of a point, which is half
// the width of a line.
bool Touches(const Segment& s, double x, double y) {
  const double nx =
      std::max(std::min(s.x1, s.x2), std::min(x, std::max(s.x1, s.x2)));
  const double ny =
      std::max(std::min(s.y1, s.y2), std::min(y, std::max(s.y1, s.y2)));
  return std::hypot(nx - x, ny - y) <= 0.5;
}

TEST(ScreenSvgTest, LineCharactersReachTheirEdgesAndJoinInside) {
  for (const Arms& box : kBoxes) {
    SCOPED_TRACE(testing::Message() << std::hex << int{box.code});
    ScreenCopy s = Blank(1, 1);
    Put(s, 0, 0, {box.code}, 0x0E);
    const Picture p = Read(ScreenSvg(s));
    EXPECT_TRUE(p.glyphs.empty());
    ASSERT_FALSE(p.segments.empty());
    // Where the lines cross each edge: the middle for a single arm, two
    // pixels to either side for a double one, nowhere without an arm.
    const double cx = 4.5, cy = 8.5;
    auto crossings = [&](bool vertical_edge, double at) {
      std::vector<double> where;
      for (const Segment& g : p.segments) {
        EXPECT_EQ(g.colour, "#FFFF55");
        if (vertical_edge && g.y1 == g.y2 && std::min(g.x1, g.x2) <= at &&
            std::max(g.x1, g.x2) >= at) {
          where.push_back(g.y1);
        }
        if (!vertical_edge && g.x1 == g.x2 && std::min(g.y1, g.y2) <= at &&
            std::max(g.y1, g.y2) >= at) {
          where.push_back(g.x1);
        }
      }
      std::sort(where.begin(), where.end());
      return where;
    };
    auto expected = [](char arm, double centre) {
      if (arm == '1') return std::vector<double>{centre};
      if (arm == '2') return std::vector<double>{centre - 2, centre + 2};
      return std::vector<double>{};
    };
    EXPECT_EQ(crossings(false, 0), expected(box.arms[0], cx)) << "top";
    EXPECT_EQ(crossings(false, 16), expected(box.arms[1], cx)) << "bottom";
    EXPECT_EQ(crossings(true, 0), expected(box.arms[2], cy)) << "left";
    EXPECT_EQ(crossings(true, 9), expected(box.arms[3], cy)) << "right";
    // Every end inside the cell meets another line: no corner is open.
    for (size_t i = 0; i < p.segments.size(); ++i) {
      const Segment& g = p.segments[i];
      for (auto [x, y] : {std::pair{g.x1, g.y1}, std::pair{g.x2, g.y2}}) {
        if (x == 0 || x == 9 || y == 0 || y == 16) continue;
        bool met = false;
        for (size_t j = 0; j < p.segments.size(); ++j) {
          met = met || (j != i && Touches(p.segments[j], x, y));
        }
        EXPECT_TRUE(met) << "an open end at " << x << "," << y;
      }
    }
  }
}

TEST(ScreenSvgTest, BlockCharactersAreRectanglesAndTheSameScreenTheSameBytes) {
  ScreenCopy s = Blank(2, 8);
  Put(s, 0, 0, {0xB0, 0xB1, 0xB2, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF}, 0x1A);
  const std::string svg = ScreenSvg(s);
  const Picture p = Read(svg);
  EXPECT_EQ(p.rects, 8);
  EXPECT_EQ(p.base, "#000000");  // 8 cells blue, 8 black
  EXPECT_EQ(p.backgrounds.size(), 8u);
  EXPECT_NE(svg.find("<rect x=\"36\" y=\"8\" width=\"9\" height=\"8\" "
                     "fill=\"#55FF55\"/>"),
            std::string::npos);
  EXPECT_NE(svg.find("<rect x=\"45\" y=\"0\" width=\"4.5\" height=\"16\" "
                     "fill=\"#55FF55\"/>"),
            std::string::npos);
  EXPECT_NE(svg.find("fill=\"#55FF55\" fill-opacity=\"0.25\"/>"),
            std::string::npos);
  EXPECT_EQ(ScreenSvg(s), svg);
  s.cells[9].attribute = 0x1B;
  EXPECT_NE(ScreenSvg(s), svg);
}

}  // namespace
}  // namespace pc
