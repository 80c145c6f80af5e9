#include "host/terminal/screen_renderer.h"

#include <langinfo.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <iterator>

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include "host/terminal/pc_palette.h"
#include "host/terminal/size_message.h"
#include "host/terminal/terminfo.h"
#include "pc/assert.h"
#include "pc/cp437.h"

namespace pc {
namespace {

static_assert(sizeof(attr_t) <= sizeof(uint32_t));

// The DECSCUSR styles for a blinking block and a blinking underline, since
// the PC's cursor blinks.
constexpr int kBlockStyle = 1;
constexpr int kUnderlineStyle = 3;

bool IsUtf8Codeset() {
  const char* cs = nl_langinfo(CODESET);
  return cs != nullptr &&
         (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0);
}

}  // namespace

bool UseUtf8Locale() {
  if (std::setlocale(LC_CTYPE, "") != nullptr && IsUtf8Codeset()) return true;
  for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
    if (std::setlocale(LC_CTYPE, name) != nullptr && IsUtf8Codeset()) {
      return true;
    }
  }
  return false;
}

ScreenRenderer::ScreenRenderer(TerminalDescription& description, int rows,
                               int cols)
    : description_(description) {
  DOSUTILS_ASSERT(description.fit() != TerminalFit::kUnknown);
  description_.Screen();
  // The session sets the terminal's modes. ncurses only has to know that a
  // line feed does not return the carriage.
  nonl();
  // Input is read elsewhere, so ncurses must not cut an update short when
  // keys are waiting.
  typeahead(-1);
  scrollok(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  // Pair 0 is light grey on black (TerminalDescription sets it).
  bright_ = description_.bright();
  mark_cursor_ =
      description_.colours() && description_.family().cursor_in_default_colours;
  if (rows != LINES || cols != COLS) resize_term(rows, cols);
}

ScreenRenderer::~ScreenRenderer() = default;

int ScreenRenderer::lines() const {
  description_.Screen();
  return LINES;
}

int ScreenRenderer::PairOf(int fg, int bg) {
  if (fg == COLOR_WHITE && bg == COLOR_BLACK) return 0;
  int16_t& pair = pairs_[static_cast<size_t>((fg & 15) * 16 + (bg & 15))];
  if (pair != 0) return pair;
  int n = pairs_used_ + 1;
  if (n >= COLOR_PAIRS) return 0;
  init_pair(static_cast<short>(n),
            static_cast<short>(description_.ColourNumber(fg)),
            static_cast<short>(description_.ColourNumber(bg)));
  pairs_used_ = n;
  pair = static_cast<int16_t>(n);
  return n;
}

const ScreenRenderer::Rendition& ScreenRenderer::RenditionOf(uint8_t attribute,
                                                             uint8_t mode) {
  if (mode != renditions_mode_) {
    renditions_.fill(Rendition{});
    renditions_mode_ = mode;
  }
  Rendition& r = renditions_[attribute];
  if (r.known) return r;
  TerminalLook look = LookOf(attribute, mode, description_.colours(), bright_);
  const CellStyle& st = look.style;
  attr_t a = A_NORMAL;
  if (st.bold) a |= A_BOLD;
  if (st.blink) a |= A_BLINK;
  if (st.underline) a |= A_UNDERLINE;
  if (st.reverse) a |= A_REVERSE;
  r.attributes = a;
  r.pair = static_cast<int16_t>(look.coloured ? PairOf(st.fg, st.bg) : 0);
  r.hidden = st.hidden;
  r.known = true;
  return r;
}

void ScreenRenderer::PutRun(int row, int col, const Cell* cells, int n,
                            uint8_t mode) {
  cchar_t run[80];
  while (n > 0) {
    int part = std::min(n, static_cast<int>(std::size(run)));
    for (int i = 0; i < part; ++i) {
      const Rendition& r = RenditionOf(cells[i].attribute, mode);
      uint8_t ch = r.hidden ? 0x20 : cells[i].character;
      wchar_t text[2] = {static_cast<wchar_t>(Cp437ToUnicode(ch)), L'\0'};
      attr_t a = static_cast<attr_t>(r.attributes);
      if (marked_cell_ >= 0 && marked_cell_ == row * shown_columns_ + col + i) {
        // The PC's cursor is an underline in the text's colour. For a
        // block, and where the text is underlined already, the cell is
        // drawn in reverse instead.
        a |= marked_block_ || (a & A_UNDERLINE) != 0 ? A_REVERSE : A_UNDERLINE;
      }
      setcchar(&run[i], text, a, r.pair, nullptr);
    }
    // The cells are stored as they are, without moving the cursor. This
    // works for the bottom-right cell too, which the cursor could not move
    // past.
    mvwadd_wchnstr(stdscr, row, col, run, part);
    col += part;
    cells += part;
    n -= part;
  }
}

namespace {

// Returns the cursor's look, which is hidden where the cursor stands off
// the screen.
CursorLook LookOnScreen(const ScreenImage& image) {
  if (image.cursor_row < 0 || image.cursor_row >= image.rows ||
      image.cursor_col < 0 || image.cursor_col >= image.columns) {
    return CursorLook::kHidden;
  }
  return CursorLookOf(image.cursor_shape);
}

}  // namespace

void ScreenRenderer::PlaceCursor(const ScreenImage& image) {
  CursorLook look = LookOnScreen(image);
  if (look == CursorLook::kHidden) {
    curs_set(0);
    // A cursor that cannot be hidden is parked where it disturbs nothing.
    if (description_.Capability("civis") == nullptr) {
      wmove(stdscr, LINES - 1, COLS - 1);
    }
    return;
  }
  wmove(stdscr, image.cursor_row, image.cursor_col);
  if (mark_cursor_ && image.mode != 7) {
    // The cell shows the cursor, and the terminal's own cursor stays there,
    // hidden.
    curs_set(0);
    return;
  }
  bool has_style = description_.Capability("Ss") != nullptr;
  curs_set(has_style || look == CursorLook::kNormal ? 1 : 2);
}

void ScreenRenderer::ColourCursor(const ScreenImage& image) {
  if (!description_.SetsCursorColour()) return;
  const char* cs = description_.Capability("Cs");
  CursorLook look = LookOnScreen(image);
  int colour = -1;
  if (look != CursorLook::kHidden) {
    const Cell& cell = image.cells[static_cast<size_t>(
        image.cursor_row * image.columns + image.cursor_col)];
    TerminalLook cell_look =
        LookOf(cell.attribute, image.mode, description_.colours(), bright_);
    if (cell_look.coloured) {
      colour = cell_look.style.fg + (cell_look.style.bold ? 8 : 0);
    }
  }
  if (colour == cursor_colour_ || colour < 0) return;
  cursor_colour_ = colour;
  const Rgb rgb = PcColourRgb(PcColourOfAnsi(colour));
  char spec[8];
  std::snprintf(spec, sizeof spec, "#%02X%02X%02X", rgb.r, rgb.g, rgb.b);
  AppendUnpadded(output_, tiparm(cs, spec));
}

int ScreenRenderer::MarkedCell(const ScreenImage& image) const {
  if (!mark_cursor_ || image.mode == 7 ||
      LookOnScreen(image) == CursorLook::kHidden) {
    return -1;
  }
  return image.cursor_row * image.columns + image.cursor_col;
}

void ScreenRenderer::MoveMark(const ScreenImage& image) {
  const int wanted = MarkedCell(image);
  const bool block = LookOnScreen(image) == CursorLook::kBlock;
  if (wanted == marked_cell_ && block == marked_block_) return;
  // The cells that the mark leaves and reaches are drawn again.
  redrawn_[0] = marked_cell_;
  redrawn_[1] = wanted;
  marked_cell_ = wanted;
  marked_block_ = block;
}

bool ScreenRenderer::Unchanged(const ScreenImage& image, size_t at) const {
  const int i = static_cast<int>(at);
  return shown_[at] == image.cells[at] && i != redrawn_[0] && i != redrawn_[1];
}

std::string ScreenRenderer::CursorPlacement() const {
  std::string bytes;
  description_.Screen();
  if (const char* cup = description_.Capability("cup")) {
    AppendUnpadded(bytes, tiparm(cup, getcury(curscr), getcurx(curscr)));
  }
  return bytes;
}

void ScreenRenderer::SetCursorStyle(const ScreenImage& image) {
  CursorLook look = CursorLookOf(image.cursor_shape);
  if (look == CursorLook::kHidden || static_cast<int>(look) == cursor_look_ ||
      MarkedCell(image) >= 0) {
    return;
  }
  cursor_look_ = static_cast<int>(look);
  if (const char* ss = description_.Capability("Ss")) {
    AppendUnpadded(
        output_,
        tiparm(ss, look == CursorLook::kBlock ? kBlockStyle : kUnderlineStyle));
  }
}

void ScreenRenderer::ShowTooSmall(const ScreenImage& image) {
  erase();
  marked_cell_ = -1;
  std::vector<std::string> lines =
      TooSmallLines(COLS, LINES, image.columns, image.rows);
  for (size_t i = 0; i < lines.size() && static_cast<int>(i) < LINES; ++i) {
    mvaddnstr(static_cast<int>(i), 0, lines[i].c_str(), COLS);
  }
  curs_set(0);
  cursor_look_ = -1;
  too_small_ = true;
  shown_.clear();
}

void ScreenRenderer::Collect(bool starting) {
  std::string bytes = description_.TakeOutput();
  if (starting) {
    std::string smcup = description_.AsSent("smcup");
    size_t at = smcup.empty() ? std::string::npos : bytes.find(smcup);
    if (at != std::string::npos) bytes.erase(at, smcup.size());
  }
  output_ += bytes;
}

bool ScreenRenderer::Draw(const ScreenImage& image) {
  description_.Screen();
  bool starting = starting_;
  starting_ = false;
  if (starting) {
    // The terminal is new to ncurses, or it was given back, so everything
    // is sent again.
    suspended_ = false;
    clearok(curscr, TRUE);
    shown_.clear();
    cursor_look_ = -1;
    cursor_colour_ = -1;
    marked_cell_ = -1;
  }
  if (LINES < image.rows || COLS < image.columns) {
    ShowTooSmall(image);
    wnoutrefresh(stdscr);
    doupdate();
    Collect(starting);
    return false;
  }
  size_t count = static_cast<size_t>(image.rows * image.columns);
  if (too_small_ || shown_.size() != count || shown_rows_ != image.rows ||
      shown_mode_ != image.mode) {
    erase();
    shown_.clear();
    marked_cell_ = -1;
    too_small_ = false;
  }
  bool all = shown_.empty();
  if (all) shown_.resize(count);
  shown_columns_ = image.columns;
  MoveMark(image);
  // Each run of changed cells in a row is drawn in one call.
  for (int r = 0; r < image.rows; ++r) {
    size_t row = static_cast<size_t>(r * image.columns);
    for (int c = 0; c < image.columns;) {
      if (!all && Unchanged(image, row + c)) {
        ++c;
        continue;
      }
      int end = c;
      while (end < image.columns && (all || !Unchanged(image, row + end))) {
        shown_[row + end] = image.cells[row + end];
        ++end;
      }
      PutRun(r, c, &image.cells[row + c], end - c, image.mode);
      c = end;
    }
  }
  shown_rows_ = image.rows;
  shown_mode_ = image.mode;
  redrawn_[0] = redrawn_[1] = -1;
  PlaceCursor(image);
  wnoutrefresh(stdscr);
  doupdate();
  Collect(starting);
  SetCursorStyle(image);
  ColourCursor(image);
  return true;
}

void ScreenRenderer::Beep() {
  description_.Screen();
  beep();
  Collect(false);
}

void ScreenRenderer::Suspend() {
  if (suspended_) return;
  description_.Screen();
  // What ncurses sends when it leaves (its switch from the alternate screen,
  // its cursor moves) is dropped, since sending it is the session's job.
  Collect(false);
  endwin();
  description_.TakeOutput();
  cursor_look_ = -1;
  cursor_colour_ = -1;
  suspended_ = true;
  starting_ = true;
}

void ScreenRenderer::Resize(int rows, int cols) {
  description_.Screen();
  resize_term(rows, cols);
  clearok(curscr, TRUE);
  shown_.clear();
}

std::string ScreenRenderer::TakeOutput() {
  std::string bytes;
  bytes.swap(output_);
  return bytes;
}

}  // namespace pc
