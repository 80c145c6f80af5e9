#include "pc/terminal/screen_renderer.h"

#include <langinfo.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <iterator>

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include "pc/cp437.h"
#include "pc/terminal/size_message.h"
#include "pc/terminal/terminfo.h"

namespace pc {
namespace {

static_assert(sizeof(attr_t) <= sizeof(uint32_t));

// DECSCUSR styles: blinking block and blinking underline, as the PC's
// cursor blinks.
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
  description_.Screen();
  // The session sets the terminal's modes; ncurses only has to know that
  // a line feed does not return the carriage.
  nonl();
  // Input is read elsewhere; ncurses must not cut an update short when
  // keys are waiting.
  typeahead(-1);
  scrollok(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  // Pair 0 is light grey on black (TerminalDescription).
  bright_ = description_.bright();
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
  init_pair(static_cast<short>(n), static_cast<short>(fg),
            static_cast<short>(bg));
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
      setcchar(&run[i], text, static_cast<attr_t>(r.attributes), r.pair,
               nullptr);
    }
    // Stored as they are, without moving the cursor: the bottom-right cell
    // too, which the cursor could not move past.
    mvwadd_wchnstr(stdscr, row, col, run, part);
    col += part;
    cells += part;
    n -= part;
  }
}

void ScreenRenderer::PlaceCursor(const ScreenImage& image) {
  CursorLook look = CursorLookOf(image.cursor_shape);
  if (image.cursor_row < 0 || image.cursor_row >= image.rows ||
      image.cursor_col < 0 || image.cursor_col >= image.columns) {
    look = CursorLook::kHidden;
  }
  if (look == CursorLook::kHidden) {
    curs_set(0);
    return;
  }
  wmove(stdscr, image.cursor_row, image.cursor_col);
  bool has_style = description_.Capability("Ss") != nullptr;
  curs_set(has_style || look == CursorLook::kNormal ? 1 : 2);
}

void ScreenRenderer::SetCursorStyle(const ScreenImage& image) {
  CursorLook look = CursorLookOf(image.cursor_shape);
  if (look == CursorLook::kHidden || static_cast<int>(look) == cursor_look_) {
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
    // The terminal is new to ncurses, or was given back: everything is
    // sent again.
    suspended_ = false;
    clearok(curscr, TRUE);
    shown_.clear();
    cursor_look_ = -1;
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
    too_small_ = false;
  }
  bool all = shown_.empty();
  if (all) shown_.resize(count);
  // Each run of changed cells in a row at once.
  for (int r = 0; r < image.rows; ++r) {
    size_t row = static_cast<size_t>(r * image.columns);
    for (int c = 0; c < image.columns;) {
      if (!all && shown_[row + c] == image.cells[row + c]) {
        ++c;
        continue;
      }
      int end = c;
      while (end < image.columns &&
             (all || !(shown_[row + end] == image.cells[row + end]))) {
        shown_[row + end] = image.cells[row + end];
        ++end;
      }
      PutRun(r, c, &image.cells[row + c], end - c, image.mode);
      c = end;
    }
  }
  shown_rows_ = image.rows;
  shown_mode_ = image.mode;
  PlaceCursor(image);
  wnoutrefresh(stdscr);
  doupdate();
  Collect(starting);
  SetCursorStyle(image);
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
  // What ncurses sends to leave (its alternate screen switch, its cursor
  // moves) is the session's to send.
  Collect(false);
  endwin();
  description_.TakeOutput();
  cursor_look_ = -1;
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
