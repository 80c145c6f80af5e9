#include "pc/terminal/stream_look.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

#include "pc/terminal/cell_style.h"
#include "pc/terminal/cp437.h"
#include "pc/terminal/terminfo.h"

namespace pc {
namespace {

void AppendColour(std::string& to, const char* name, int colour) {
  if (const char* s = Capability(name)) AppendUnpadded(to, tiparm(s, colour));
}

std::string Glyphs(std::string_view pc_text, bool hidden) {
  std::string text;
  for (char c : pc_text) {
    text += hidden ? std::string(" ") : Cp437ToUtf8(static_cast<uint8_t>(c));
  }
  return text;
}

}  // namespace

std::string TextInLook(std::string_view pc_text, uint8_t attribute,
                       uint8_t mode, int fd, const char* term) {
  TERMINAL* before = cur_term;
  int error = 0;
  if (setupterm(term, fd, &error) != OK) return Glyphs(pc_text, false);
  // As the screen renderer decides it from the same description.
  const int colours = tigetnum(const_cast<char*>("colors"));
  const int pairs = tigetnum(const_cast<char*>("pairs"));
  TerminalLook look =
      LookOf(attribute, mode, colours >= 8, colours >= 16 && pairs > 128);
  const CellStyle& st = look.style;
  std::string s;
  const char* normal = Capability("sgr0");
  AppendUnpadded(s, normal);
  if (st.bold) AppendUnpadded(s, Capability("bold"));
  if (st.blink) AppendUnpadded(s, Capability("blink"));
  if (st.underline) AppendUnpadded(s, Capability("smul"));
  if (st.reverse) AppendUnpadded(s, Capability("rev"));
  if (look.coloured) {
    AppendColour(s, "setaf", st.fg);
    AppendColour(s, "setab", st.bg);
  }
  s += Glyphs(pc_text, st.hidden);
  AppendUnpadded(s, normal);
  del_curterm(cur_term);
  set_curterm(before);
  return s;
}

}  // namespace pc
