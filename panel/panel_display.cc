// Showing a panel: the steps of show_panel, the screen clear and the two
// ways of drawing a field.
#include "panel/keyboard.h"
#include "panel/panel.h"
#include "pc/assert.h"

namespace panel {
namespace {

constexpr uint8_t VIDEO_INT = 0x10;
constexpr uint16_t PORT_CRT_STATUS = 0x3DA;
constexpr uint8_t RETRACE = 0x01;
constexpr uint8_t LAST_CLEAR_COLUMN = 79;

}  // namespace

Panel::Panel(VideoServices& video) : video_(video), machine_(video.machine()) {}

uint16_t Panel::show_panel(uint16_t options, uint16_t count,
                           PanelField* fields) {
  DOSUTILS_ASSERT(video_.state().mode != MODE_NOT_READ);
  DOSUTILS_ASSERT((count & 0xFF) <= 127);
  options_ = options;
  count_ = count & 0xFF;
  fields_ = fields;
  // While this is false, draw_field obeys PF_HIDE_FIRST and PF_BLANK_FIRST; an earlier panel may
  // have left it true.
  input_phase_ = false;
  result_ = 0;

  // The insert and Caps Lock states live in the BIOS flags, which is how they carry over from one
  // panel to the next.
  uint8_t flags = keyboard_flags(machine_);
  insert_on_ = (flags & INSERT_FLAG) != 0;
  caps_on_ = (flags & CAPS_LOCK_FLAG) != 0;

  if (has(PO_CLEAR)) clear_screen();
  // With a count of 0 the table is not touched and may be null, but the clear at the end still
  // runs.
  if (count_ != 0) {
    if (has(PO_DRAW)) {
      for (int i = 0; i < count_; ++i) draw_field(fields_[i]);
    }
    input_phase_ = true;
    if (has(PO_INPUT)) run_input();
  }
  if (has(PO_CLEAR_AT_END)) {
    // Read again, as Ins may have been pressed during input. The cursor shape is set again only
    // when insert was on.
    uint8_t now = keyboard_flags(machine_);
    if (now & INSERT_FLAG) {
      set_keyboard_flags(machine_, static_cast<uint8_t>(now & ~INSERT_FLAG));
      video_.set_cursor_shape(video_.state().cursor_shape);
    }
    clear_screen();
  }
  return result_;
}

void Panel::clear_screen() {
  const VideoState& s = video_.state();
  pc::Regs r;
  // Function 06h with AL 0 blanks the whole window from CX to DX in the attribute in BH.
  r.ax = 0x0600;
  r.set_bh(s.attributes[PA_SCREEN]);
  r.cx = 0x0000;
  // Rows count from 0 here: a 43-row screen ends at 42.
  r.set_dh(static_cast<uint8_t>(s.rows - 1));
  r.set_dl(LAST_CLEAR_COLUMN);  // whatever the mode's column count
  machine_.Int(VIDEO_INT, r);
}

void Panel::draw_field(const PanelField& field) {
  if (!input_phase_ && (field.flags & PF_HIDE_FIRST)) return;
  // An empty field causes no video call, and so no shadow update of zero cells.
  if (field.length() == 0) return;
  const VideoState& s = video_.state();
  uint8_t attribute = s.attributes[field.attr];
  bool blank = !input_phase_ && (field.flags & PF_BLANK_FIRST);
  if (s.machine_class == CLASS3 || has(PO_BIOS_WRITE)) {
    draw_through_bios(field, attribute, blank);
  } else {
    draw_direct(field, attribute, blank);
  }
}

void Panel::draw_direct(const PanelField& field, uint8_t attribute,
                        bool blank) {
  // Rows and columns count from 1 and a cell takes two bytes: row 2, column 75 on an 80-column
  // screen lies 2 * (80 + 74) = 308 bytes past the screen's offset.
  const VideoState& s = video_.state();
  // Cells follow each other in the buffer, so a long field runs on into the
  // next row.
  uint16_t first = static_cast<uint16_t>(
      s.screen.offset + 2 * ((field.row - 1) * s.columns + (field.col - 1)));
  for (int i = 0; i < field.length(); ++i) {
    pc::FarPtr at{static_cast<uint16_t>(first + 2 * i), s.screen.segment};
    // A blanked cell is 00h here but 20h through the BIOS; both get the attribute.
    write_cell(at, blank ? 0x00 : field.text[i], attribute);
  }
  // One call after the last cell covers the whole field, with ES:DI at its first cell and CX
  // counting cells, not bytes.
  if (s.video_flags & VF_SHADOW) {
    pc::Regs r;
    r.ax = 0xFF00;
    r.es = s.screen.segment;
    r.di = first;
    r.cx = field.length();
    machine_.Int(VIDEO_INT, r);
  }
}

void Panel::write_cell(pc::FarPtr at, uint8_t character, uint8_t attribute) {
  pc::FarPtr attribute_at{static_cast<uint16_t>(at.offset + 1), at.segment};
  if ((video_.state().video_flags & VF_SNOW) == 0) {
    machine_.Poke(at, character);
    machine_.Poke(attribute_at, attribute);
    return;
  }
  // Wait for the end of a retrace, then, with interrupts off, for the start
  // of the next one: the cell is stored while the beam is not drawing.
  while (machine_.In(PORT_CRT_STATUS) & RETRACE) {
  }
  // Without this an interrupt handler could use up the retrace between the test below and the
  // stores.
  machine_.Cli();
  while ((machine_.In(PORT_CRT_STATUS) & RETRACE) == 0) {
  }
  machine_.Poke(at, character);
  machine_.Poke(attribute_at, attribute);
  machine_.Sti();
}

void Panel::draw_through_bios(const PanelField& field, uint8_t attribute,
                              bool blank) {
  // Function 09h writes at the cursor without advancing it, so the cursor has to be moved for each
  // cell; the position read here is put back at the end.
  pc::Regs where;
  where.ax = 0x0300;
  where.bx = 0x0000;
  machine_.Int(VIDEO_INT, where);
  const uint8_t kept_row = where.dh();
  const uint8_t kept_col = where.dl();
  for (int i = 0; i < field.length(); ++i) {
    video_.set_cursor_position(field.row - 1,
                               static_cast<uint16_t>(field.col - 1 + i), 0);
    pc::Regs r;
    r.set_ah(0x09);
    r.set_al(blank ? 0x20 : field.text[i]);
    r.set_bh(0);
    r.set_bl(attribute);
    r.cx = 1;
    machine_.Int(VIDEO_INT, r);
  }
  video_.set_cursor_position(kept_row, kept_col, 0);
}

}  // namespace panel
