#include "pc/terminal/screen_renderer.h"

#include <langinfo.h>

#include <clocale>
#include <cstring>

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include "pc/terminal/cp437.h"
#include "pc/terminal/size_message.h"
#include "pc/terminal/terminfo.h"

namespace pc {
namespace {

// DECSCUSR styles: blinking block and blinking underline, as the PC's
// cursor blinks.
constexpr int kBlockStyle = 1;
constexpr int kUnderlineStyle = 3;

// ECMA-48 terminals, whose cursor addressing starts with CSI, take any
// ESC and a final byte as one sequence; elsewhere ESC = may start one
// that reads on.
bool AnsiTerminal() {
  const char* cup = Capability("cup");
  return cup != nullptr && cup[0] == '\x1b' && cup[1] == '[';
}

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

ScreenRenderer::~ScreenRenderer() {
  if (screen_ == nullptr) return;
  set_term(screen_);
  if (!suspended_) Suspend();
  delscreen(screen_);
}

bool ScreenRenderer::Open(const char* term, FILE* out, FILE* in, int rows,
                          int cols) {
  screen_ = newterm(term, out, in);
  if (screen_ == nullptr) return false;
  out_ = out;
  set_term(screen_);
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  // Input is read elsewhere; ncurses must not cut an update short when
  // keys are waiting.
  typeahead(-1);
  scrollok(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  // Application keypad and cursor keys (smkx), so that the keypad's
  // * + - have codes of their own.
  keypad(stdscr, TRUE);
  if (has_colors()) {
    start_color();
    colours_ = COLORS >= 8;
    bright_ = COLORS >= 16 && COLOR_PAIRS > 128;
    // Pair 0, used for unset cells, is light grey on black.
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  }
  if (rows > 0 && cols > 0) resize_term(rows, cols);
  return true;
}

int ScreenRenderer::lines() const {
  set_term(screen_);
  return LINES;
}

int ScreenRenderer::cols() const {
  set_term(screen_);
  return COLS;
}

int ScreenRenderer::PairOf(int fg, int bg) {
  if (fg == COLOR_WHITE && bg == COLOR_BLACK) return 0;
  int key = fg * 16 + bg;
  auto it = pairs_.find(key);
  if (it != pairs_.end()) return it->second;
  int n = static_cast<int>(pairs_.size()) + 1;
  if (n >= COLOR_PAIRS) return 0;
  init_pair(static_cast<short>(n), static_cast<short>(fg),
            static_cast<short>(bg));
  pairs_[key] = n;
  return n;
}

void ScreenRenderer::PutCell(int row, int col, const Cell& cell, uint8_t mode) {
  TerminalLook look = LookOf(cell.attribute, mode, colours_, bright_);
  const CellStyle& st = look.style;
  attr_t a = A_NORMAL;
  if (st.bold) a |= A_BOLD;
  if (st.blink) a |= A_BLINK;
  if (st.underline) a |= A_UNDERLINE;
  if (st.reverse) a |= A_REVERSE;
  int pair = look.coloured ? PairOf(st.fg, st.bg) : 0;
  uint8_t ch = st.hidden ? 0x20 : cell.character;
  wchar_t text[2] = {static_cast<wchar_t>(Cp437ToUnicode(ch)), L'\0'};
  cchar_t cc;
  setcchar(&cc, text, a, static_cast<short>(pair), nullptr);
  // At the bottom-right corner the cell is stored even though the cursor
  // cannot move past it (which ncurses reports as an error).
  mvwadd_wch(stdscr, row, col, &cc);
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
  bool has_style = Capability("Ss") != nullptr;
  curs_set(has_style || look == CursorLook::kNormal ? 1 : 2);
}

void ScreenRenderer::SetCursorStyle(const ScreenImage& image) {
  CursorLook look = CursorLookOf(image.cursor_shape);
  if (look == CursorLook::kHidden || static_cast<int>(look) == cursor_look_) {
    return;
  }
  cursor_look_ = static_cast<int>(look);
  if (const char* ss = Capability("Ss")) {
    WriteRaw(
        tiparm(ss, look == CursorLook::kBlock ? kBlockStyle : kUnderlineStyle));
  }
}

void ScreenRenderer::WriteRaw(const char* s) {
  // ncurses has flushed its own output by now (doupdate ends with that).
  if (s == nullptr) return;
  std::string text;
  AppendUnpadded(text, s);
  WriteRaw(text);
}

void ScreenRenderer::WriteRaw(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), out_);
  std::fflush(out_);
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

bool ScreenRenderer::Draw(const ScreenImage& image) {
  set_term(screen_);
  bool resumed = suspended_ || !drawn_;
  drawn_ = true;
  if (suspended_) {
    // The terminal was given back: everything is sent again.
    suspended_ = false;
    clearok(curscr, TRUE);
    shown_.clear();
    cursor_look_ = -1;
  }
  if (LINES < image.rows || COLS < image.columns) {
    ShowTooSmall(image);
    wnoutrefresh(stdscr);
    doupdate();
    // ncurses sends smkx only when it starts, not when it takes the
    // terminal back, and nothing where the description lacks it.
    if (resumed) WriteRaw(KeypadOn());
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
  for (int r = 0; r < image.rows; ++r) {
    for (int c = 0; c < image.columns; ++c) {
      size_t i = static_cast<size_t>(r * image.columns + c);
      const Cell& cell = image.cells[i];
      if (!all && shown_[i] == cell) continue;
      PutCell(r, c, cell, image.mode);
      shown_[i] = cell;
    }
  }
  shown_rows_ = image.rows;
  shown_mode_ = image.mode;
  PlaceCursor(image);
  wnoutrefresh(stdscr);
  doupdate();
  if (resumed) WriteRaw(KeypadOn());
  SetCursorStyle(image);
  return true;
}

std::string ScreenRenderer::KeypadOn() const {
  set_term(screen_);
  if (const char* smkx = Capability("smkx")) {
    std::string s;
    AppendUnpadded(s, smkx);
    return s;
  }
  return AnsiTerminal() ? "\x1b=" : "";
}

std::string ScreenRenderer::KeypadOff() const {
  set_term(screen_);
  if (Capability("smkx") != nullptr) {
    std::string s;
    AppendUnpadded(s, Capability("rmkx"));
    return s;
  }
  return AnsiTerminal() ? "\x1b>" : "";
}

void ScreenRenderer::Beep() {
  set_term(screen_);
  beep();
}

void ScreenRenderer::Suspend() {
  set_term(screen_);
  endwin();
  if (cursor_look_ >= 0) {
    WriteRaw(Capability("Se"));
    cursor_look_ = -1;
  }
  // endwin sends rmkx, where the description has it.
  if (Capability("smkx") == nullptr) WriteRaw(KeypadOff());
  suspended_ = true;
}

void ScreenRenderer::Resize(int rows, int cols) {
  set_term(screen_);
  resize_term(rows, cols);
  clearok(curscr, TRUE);
  shown_.clear();
}

bool ScreenRenderer::has_alternate_screen() const {
  set_term(screen_);
  return Capability("smcup") != nullptr;
}

void ScreenRenderer::Repaint() {
  set_term(screen_);
  clearok(curscr, TRUE);
  shown_.clear();
  cursor_look_ = -1;
  // The cursor was shown when the terminal was given back; now ncurses
  // knows it too.
  curs_set(1);
}

void ScreenRenderer::MoveCursor(int row, int col) {
  set_term(screen_);
  if (const char* cup = Capability("cup")) WriteRaw(tiparm(cup, row, col));
}

std::string ScreenRenderer::TakeSequence() const {
  set_term(screen_);
  std::string s;
  AppendUnpadded(s, Capability("smcup"));
  return s + KeypadOn();
}

std::string ScreenRenderer::RestoreSequence() const {
  set_term(screen_);
  std::string s;
  AppendUnpadded(s, Capability("Se"));
  AppendUnpadded(s, Capability("sgr0"));
  AppendUnpadded(s, Capability("cnorm"));
  s += KeypadOff();
  if (const char* rmcup = Capability("rmcup")) {
    AppendUnpadded(s, rmcup);
  } else if (const char* cup = Capability("cup")) {
    // The screen stays: the shell goes on below it, as after endwin.
    AppendUnpadded(s, tiparm(cup, LINES - 1, 0));
    s += '\r';
  }
  return s;
}

}  // namespace pc
