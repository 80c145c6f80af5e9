/*
 * Builds one string from the normal look, the attributes, the colours, the glyphs and the normal
 * look again. LookOf decides the style, and the description supplies its bytes.
 */
#include "host/terminal/stream_look.h"

#include "host/terminal/cell_style.h"
#include "host/terminal/terminal_description.h"
#include "pc/cp437.h"

namespace pc {
namespace {

std::string Glyphs(std::string_view pc_text, bool hidden) {
  std::string text;
  for (char c : pc_text) {
    // A hidden character still gives one space, so the text keeps its length.
    text += hidden ? std::string(" ") : Cp437ToUtf8(static_cast<uint8_t>(c));
  }
  return text;
}

}  // namespace

std::string TextInLook(std::string_view pc_text, uint8_t attribute,
                       uint8_t mode, const TerminalDescription& description) {
  if (description.fit() == TerminalFit::kUnknown) {
    return Glyphs(pc_text, false);
  }
  TerminalLook look =
      LookOf(attribute, mode, description.colours(), description.bright());
  const CellStyle& st = look.style;
  const std::string normal = description.Bytes("sgr0");
  // sgr0 comes first, since it would clear attributes set before it.
  std::string s = normal;
  // On xterm in mode 3, 0x1F gives bold, foreground 7 and background 4.
  if (st.bold) s += description.Bytes("bold");
  if (st.blink) s += description.Bytes("blink");
  if (st.underline) s += description.Bytes("smul");
  if (st.reverse) s += description.Bytes("rev");
  if (look.coloured) {
    s += description.ColourBytes(true, st.fg);
    s += description.ColourBytes(false, st.bg);
  }
  s += Glyphs(pc_text, st.hidden);
  return s + normal;
}

}  // namespace pc
