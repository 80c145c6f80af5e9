#include "host/terminal/screen_renderer.h"

#include <gtest/gtest.h>

#include "host/terminal/testing/byte_count.h"
#include "host/terminal/testing/render_fixture.h"

namespace pc {
namespace {

using testing::FormScreen;
using testing::RenderedBytes;

ScreenImage Blank() {
  ScreenImage s;
  s.cells.assign(80 * 25, Cell{0x20, 0x07});
  return s;
}

using testing::Count;

TEST(ScreenRendererTest, DrawsGlyphsAndTheBottomRightCell) {
  RenderedBytes t;
  ScreenImage s = Blank();
  s.cells[0] = {0xC4, 0x07};
  s.cells[1] = {0xC4, 0x07};
  s.cells[2] = {0xD9, 0x07};
  s.cells[80 * 25 - 1] = {'Z', 0x4E};
  ASSERT_TRUE(t.renderer().Draw(s));
  std::string out = t.Take();
  EXPECT_NE(out.find("\u2500\u2500\u2518"), std::string::npos);
  // Yellow on red in the last cell, which ncurses reaches without
  // scrolling the screen, in the colours of the 256-colour palette nearest
  // the PC's.
  EXPECT_NE(out.find("\x1b[38;5;227m\x1b[48;5;124mZ"), std::string::npos);
  EXPECT_NE(out.find("\x1b[25;80H"), std::string::npos);
}

TEST(ScreenRendererTest, SendsOnlyWhatChanged) {
  RenderedBytes t;
  ScreenImage s = FormScreen();
  t.renderer().Draw(s);
  t.Take();
  t.renderer().Draw(s);
  EXPECT_EQ(t.Take(), "");
  // Typing one character into a field sends the cell and moves the cursor
  // on.
  s.cells[3 * 80 + 36] = {'7', 0x70};
  s.cursor_col = 37;
  t.renderer().Draw(s);
  std::string typed = t.Take();
  EXPECT_LT(typed.size(), 100u);
  EXPECT_NE(typed.find('7'), std::string::npos);
}

TEST(ScreenRendererTest, FullRedrawOfAColourFormFitsIn12K) {
  RenderedBytes t;
  t.renderer().Draw(FormScreen());
  std::string first = t.Take();
  EXPECT_LE(first.size(), 12u * 1024u);
  // After Suspend, taking the terminal back sends the whole screen again.
  t.renderer().Suspend();
  t.Take();
  t.renderer().Draw(FormScreen());
  std::string again = t.Take();
  EXPECT_LE(again.size(), 12u * 1024u);
  EXPECT_NE(again.find(" Configuration of the viewer "), std::string::npos);
}

TEST(ScreenRendererTest, CursorShapes) {
  RenderedBytes t;
  ScreenImage s = Blank();
  s.cursor_row = 4;
  s.cursor_col = 9;
  t.renderer().Draw(s);
  std::string normal = t.Take();
  EXPECT_NE(normal.find("\x1b[5;10H"), std::string::npos);
  EXPECT_NE(normal.find("\x1b[3 q"), std::string::npos);  // underline
  s.cursor_shape = 0x0307;                                // the insert shape
  t.renderer().Draw(s);
  EXPECT_EQ(t.Take(), "\x1b[1 q");  // block
  s.cursor_shape = 0x2000;
  t.renderer().Draw(s);
  EXPECT_EQ(t.Take(), "\x1b[?25l");  // hidden
}

TEST(ScreenRendererTest, OneBellPerBeep) {
  RenderedBytes t;
  t.renderer().Draw(Blank());
  t.Take();
  t.renderer().Beep();
  EXPECT_EQ(t.Take(), "\a");
  t.renderer().Beep();
  t.renderer().Beep();
  EXPECT_EQ(Count(t.Take(), "\a"), 2u);
}

TEST(ScreenRendererTest, TooSmallATerminalGetsAMessage) {
  RenderedBytes t("xterm-256color", 24, 80);
  EXPECT_FALSE(t.renderer().Draw(FormScreen()));
  std::string out = t.Take();
  EXPECT_NE(out.find("The terminal is 80x24; this program needs 80x25."),
            std::string::npos);
  EXPECT_EQ(out.find("Configuration"), std::string::npos);
  t.renderer().Resize(25, 80);
  EXPECT_TRUE(t.renderer().Draw(FormScreen()));
  EXPECT_NE(t.Take().find(" Configuration of the viewer "), std::string::npos);
}

TEST(ScreenRendererTest, MonochromeRenditions) {
  // Mode 7 on a colour terminal, and colour text on one without colours.
  for (const char* term : {"xterm-256color", "vt100"}) {
    RenderedBytes t(term);
    EXPECT_EQ(t.renderer().colours(), term[0] == 'x');
    ScreenImage s = Blank();
    if (t.renderer().colours()) s.mode = 7;
    const uint8_t attrs[] = {0x70, 0x01, 0x0F, 0x00};
    for (int i = 0; i < 4; ++i) s.cells[i * 2] = {'A', attrs[i]};
    t.renderer().Draw(s);
    std::string out = t.Take();
    // Only the default light grey on black, no other colours.
    for (const char* normal : {"\x1b[38;5;248m", "\x1b[48;5;16m"}) {
      for (size_t at = out.find(normal); at != std::string::npos;
           at = out.find(normal)) {
        out.erase(at, std::string(normal).size());
      }
    }
    for (const char* colour : {"\x1b[30m", "\x1b[31m", "\x1b[34m", "\x1b[44m",
                               "\x1b[47m", "\x1b[9", "\x1b[38;", "\x1b[48;"}) {
      EXPECT_EQ(out.find(colour), std::string::npos) << term << colour;
    }
    EXPECT_NE(out.find("\x1b[0;7m"), std::string::npos) << term;  // reverse
    EXPECT_NE(out.find("\x1b[0;4m"), std::string::npos) << term;  // underline
    EXPECT_NE(out.find("\x1b[0;1m"), std::string::npos) << term;  // bright
    EXPECT_EQ(Count(out, "A"), 3u) << term;                       // 00h: hidden
  }
}

// rxvt draws its cursor in its default colours, so the cursor is a mark on
// its cell. The cell that the cursor leaves is drawn again plain, and the
// one it reaches is drawn underlined, whatever else changed.
TEST(ScreenRendererTest, TheCursorsMarkFollowsTheCursor) {
  RenderedBytes t("rxvt-unicode-256color");
  ScreenImage s = Blank();
  s.cells[0] = {'a', 0x07};
  s.cells[5] = {'b', 0x07};
  ASSERT_TRUE(t.renderer().Draw(s));
  std::string first = t.Take();
  const std::string underline = "\x1b[;4m";
  EXPECT_LT(first.find(underline), first.find('a'));
  EXPECT_EQ(Count(first, underline), 1u);
  s.cursor_col = 5;
  t.renderer().Draw(s);
  std::string moved = t.Take();
  ASSERT_NE(moved.find('a'), std::string::npos);
  EXPECT_LT(moved.find('a'), moved.find(underline));
  EXPECT_LT(moved.find(underline), moved.find('b'));
  EXPECT_EQ(Count(moved, underline), 1u);
  // The terminal's own cursor stays hidden.
  EXPECT_EQ(moved.find("\x1b[?25h"), std::string::npos);
}

// The PC's colours in each palette: the terminal's own sixteen colours,
// the nearest colours of the 256-colour palette, and the PC's own values
// in direct colour. The screen's light grey on black (pair 0) is checked
// as well.
TEST(ScreenRendererTest, ThePcsColoursInEachPalette) {
  struct Case {
    const char* term;
    const char* colorterm;
    const char* palette;
    const char* green_on_brown;  // 62h
    const char* normal;          // 07h
  };
  const Case cases[] = {
      {"xterm-256color", nullptr, "terminal", "\x1b[32m\x1b[43m",
       "\x1b[37m\x1b[40m"},
      {"xterm-256color", nullptr, nullptr, "\x1b[38;5;34m\x1b[48;5;130m",
       "\x1b[38;5;248m\x1b[48;5;16m"},
      {"xterm-256color", "truecolor", nullptr,
       "\x1b[38;2;0;170;0m\x1b[48;2;170;85;0m",
       "\x1b[38;2;170;170;170m\x1b[48;2;0;0;0m"},
      {"xterm", "24bit", nullptr, "\x1b[38;2;0;170;0m\x1b[48;2;170;85;0m",
       "\x1b[38;2;170;170;170m\x1b[48;2;0;0;0m"},
      {"xterm-direct", nullptr, nullptr,
       "\x1b[38;2;0;170;0m\x1b[48;2;170;85;0m",
       "\x1b[38;2;170;170;170m\x1b[48;2;0;0;0m"},
      {"xterm", nullptr, nullptr, "\x1b[32m\x1b[43m", "\x1b[37m\x1b[40m"},
  };
  for (const Case& c : cases) {
    UseUtf8Locale();
    TerminalEnvironment environment;
    environment.type = c.term;
    if (c.colorterm != nullptr) environment.colorterm = c.colorterm;
    if (c.palette != nullptr) environment.palette = c.palette;
    TerminalDescription description(environment);
    ScreenRenderer renderer(description, 25, 80);
    ScreenImage s = Blank();
    s.cells[5] = {'B', 0x62};
    ASSERT_TRUE(renderer.Draw(s));
    std::string out = renderer.TakeOutput();
    EXPECT_NE(out.find(std::string(c.green_on_brown) + "B"), std::string::npos)
        << c.term << " " << (c.colorterm ? c.colorterm : "");
    EXPECT_NE(out.find(c.normal), std::string::npos) << c.term;
    // Nothing is sent in a palette that the run does not use.
    if (description.palette() == ColourPalette::kDirect) {
      EXPECT_EQ(out.find("\x1b[38:"), std::string::npos) << c.term;
      EXPECT_EQ(out.find("\x1b[32m"), std::string::npos) << c.term;
    }
  }
}

}  // namespace
}  // namespace pc
