#include "panel/panel.h"

#include "panel/field_edit.h"
#include "panel/field_moves.h"
#include "panel/keyboard.h"
#include "pc/assert.h"
#include "pc/keys.h"

namespace panel {
namespace {

constexpr uint8_t VIDEO_INT = 0x10;
constexpr uint16_t PORT_CRT_STATUS = 0x3DA;
constexpr uint8_t RETRACE = 0x01;
constexpr uint8_t LAST_CLEAR_COLUMN = 79;

namespace key = pc::key;

bool is_ending_scan(uint8_t k) {
  return (k >= key::ScanOf(key::F(1)) && k <= key::ScanOf(key::F(10))) ||
         k == key::ScanOf(key::kPgUp) || k == key::ScanOf(key::kPgDn) ||
         (k >= key::ScanOf(key::ShiftF(1)) && k <= key::ScanOf(key::AltF(10)));
}

}  // namespace

// Showing a panel: the steps of show_panel, clearing the screen and the two
// ways of drawing a field.

Panel::Panel(VideoServices& video) : video_(video), machine_(video.machine()) {}

uint16_t Panel::show_panel(uint16_t options, uint16_t count,
                           PanelField* fields) {
  DOSUTILS_ASSERT(video_.state().mode != MODE_NOT_READ);
  DOSUTILS_ASSERT((count & 0xFF) <= 127);
  options_ = options;
  count_ = count & 0xFF;
  fields_ = fields;
  input_phase_ = false;
  result_ = 0;

  uint8_t flags = keyboard_flags(machine_);
  insert_on_ = (flags & INSERT_FLAG) != 0;
  caps_on_ = (flags & CAPS_LOCK_FLAG) != 0;

  if (has(PO_CLEAR)) clear_screen();
  if (count_ != 0) {
    if (has(PO_DRAW)) {
      for (int i = 0; i < count_; ++i) draw_field(fields_[i]);
    }
    input_phase_ = true;
    if (has(PO_INPUT)) run_input();
  }
  if (has(PO_CLEAR_AT_END)) {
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
  r.ax = 0x0600;
  r.set_bh(s.attributes[PA_SCREEN]);
  r.cx = 0x0000;
  r.set_dh(static_cast<uint8_t>(s.rows - 1));
  r.set_dl(LAST_CLEAR_COLUMN);  // whatever the mode's column count
  machine_.Int(VIDEO_INT, r);
}

void Panel::draw_field(const PanelField& field) {
  if (!input_phase_ && (field.flags & PF_HIDE_FIRST)) return;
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
  const VideoState& s = video_.state();
  // Cells follow each other in the buffer, so a long field runs on into the
  // next row.
  uint16_t first = static_cast<uint16_t>(
      s.screen.offset + 2 * ((field.row - 1) * s.columns + (field.col - 1)));
  for (int i = 0; i < field.length(); ++i) {
    pc::FarPtr at{static_cast<uint16_t>(first + 2 * i), s.screen.segment};
    write_cell(at, blank ? 0x00 : field.text[i], attribute);
  }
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
  // Waits for the end of a retrace and then, with interrupts off, for the
  // start of the next one, so that the cell is stored while the beam is not
  // drawing.
  while (machine_.In(PORT_CRT_STATUS) & RETRACE) {
  }
  machine_.Cli();
  while ((machine_.In(PORT_CRT_STATUS) & RETRACE) == 0) {
  }
  machine_.Poke(at, character);
  machine_.Poke(attribute_at, attribute);
  machine_.Sti();
}

void Panel::draw_through_bios(const PanelField& field, uint8_t attribute,
                              bool blank) {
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

// Input over a panel: reading keys, editing the current field and moving
// the focus between input fields.

uint16_t Panel::read_key() {
  uint16_t key =
      has(PO_BIOS_KEYS) ? bios_read_key(machine_) : dos_read_key(machine_);
  // The BIOS toggles the insert flag itself, and the cursor shape follows
  // the flag.
  uint8_t flags = keyboard_flags(machine_);
  const uint16_t normal = video_.state().cursor_shape;
  if ((flags & INSERT_FLAG) && !insert_on_) {
    insert_on_ = true;
    uint8_t end = static_cast<uint8_t>(normal & 0xFF);
    video_.set_cursor_shape(static_cast<uint16_t>(((end / 2) << 8) | end));
  } else if (!(flags & INSERT_FLAG) && insert_on_) {
    insert_on_ = false;
    video_.set_cursor_shape(normal);
  }
  caps_on_ = (flags & CAPS_LOCK_FLAG) != 0;
  return key;
}

void Panel::run_input() {
  int start = -1;
  for (int i = 0; i < count_; ++i) {
    if (fields_[i].is_input() && (fields_[i].flags & PF_START)) {
      start = i;
      break;
    }
  }
  if (start < 0) start = first_input_field(fields_, count_);
  if (start < 0) {
    display_only_wait();
    return;
  }
  enter_field(start);
  for (;;) {
    const uint16_t word = read_key();
    const uint8_t c = key::CharOf(word);
    const uint8_t scan = key::ScanOf(word);
    if (c != 0 ? on_character(c) : on_extended(scan)) return;
  }
}

void Panel::display_only_wait() {
  for (;;) {
    const uint16_t word = read_key();
    const uint8_t c = key::CharOf(word);
    const uint8_t scan = key::ScanOf(word);
    if (scan != 0 || c == key::CharOf(key::kEnter) ||
        (c == key::CharOf(key::kEsc) && has(PO_ESC_ENDS))) {
      result_ = scan;
      return;
    }
  }
}

bool Panel::end_input(uint8_t code) {
  result_ = code;
  return true;
}

void Panel::enter_field(int index) {
  current_ = index;
  position_ = 0;
  if ((current().flags & PF_NO_CURSOR) == 0) place_cursor();
}

void Panel::place_cursor() {
  const VideoState& s = video_.state();
  int row = current().row - 1;
  int col = current().col - 1 + position_;
  if (col > s.columns - 1) {
    col -= s.columns;
    ++row;
  }
  if (row > s.rows - 1) row = 0;
  video_.set_cursor_position(static_cast<uint16_t>(row),
                             static_cast<uint16_t>(col), 0);
}

void Panel::place_cursor_unless_fixed() {
  if ((current().flags & PF_NO_CURSOR) == 0) place_cursor();
}

void Panel::refuse() {
  if (!has(PO_QUIET)) beep(machine_);
}

void Panel::redraw_current() { draw_field(current()); }

bool Panel::on_character(uint8_t c) {
  switch (c) {
    case key::CharOf(key::kCtrlEnter):
      return end_input(c);
    case key::CharOf(key::kEnter):
      if (has(PO_ENTER_ENDS)) return end_input(c);
      enter_field(row_down(fields_, count_, current_));
      return false;
    case key::CharOf(key::kEsc):
      if (has(PO_ESC_ENDS)) return end_input(c);
      on_ordinary(c);
      return false;
    case key::CharOf(key::kBackspace):
      if (rub_out(current().text, current().length(), position_)) {
        redraw_current();
        place_cursor();
      } else {
        refuse();
      }
      return false;
    case key::CharOf(key::kTab):
      enter_field(next_input_field(fields_, count_, current_));
      return false;
    default:
      on_ordinary(c);
      return false;
  }
}

void Panel::on_ordinary(uint8_t c) {
  if (caps_on_ && c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 0x20);
  const uint8_t len = current().length();
  if (position_ >= len ||
      !put_char(current().text, len, position_, c, insert_on_)) {
    refuse();
    return;
  }
  redraw_current();
  place_cursor();
  if (position_ >= len && (current().flags & PF_AUTO_NEXT)) {
    enter_field(next_input_field(fields_, count_, current_));
  }
}

bool Panel::on_extended(uint8_t k) {
  const uint8_t len = current().length();
  if (k == key::ScanOf(key::kBackTab)) {
    if (position_ > 0) {
      position_ = 0;
      place_cursor_unless_fixed();
    } else {
      enter_field(previous_input_field(fields_, count_, current_));
    }
    return false;
  }
  if (k == key::ScanOf(key::kLeft)) {
    if (position_ == 0) {
      enter_field(previous_input_field(fields_, count_, current_));
    } else {
      --position_;
      place_cursor_unless_fixed();
    }
    return false;
  }
  if (k == key::ScanOf(key::kNull)) return end_input(key::kBreakScan);
  if (is_ending_scan(k)) return end_input(k);
  // A key outside the editing set is passed to the caller or refused.
  if (k < key::ScanOf(key::F(1)) || k >= key::ScanOf(key::kAlt1)) {
    if (has(PO_PASS_KEYS)) return end_input(k);
    refuse();
    return false;
  }
  switch (k) {
    case key::ScanOf(key::kHome):
      position_ = 0;
      place_cursor();
      break;
    case key::ScanOf(key::kCtrlHome):
      enter_field(first_input_field(fields_, count_));
      break;
    case key::ScanOf(key::kEnd):
      position_ = end_position(current().text, len);
      place_cursor();
      break;
    case key::ScanOf(key::kUp):
      enter_field(row_up(fields_, count_, current_));
      break;
    case key::ScanOf(key::kCtrlEnd):
      clear_to_end(current().text, len, position_);
      redraw_current();
      break;
    case key::ScanOf(key::kDown):
      enter_field(row_down(fields_, count_, current_));
      break;
    case key::ScanOf(key::kRight):
      if (position_ >= len) {
        enter_field(next_input_field(fields_, count_, current_));
      } else {
        ++position_;
        place_cursor_unless_fixed();
      }
      break;
    case key::ScanOf(key::kDel):
      delete_char(current().text, len, position_);
      redraw_current();
      break;
    case key::ScanOf(key::kIns):
      break;  // The BIOS toggles its own flag, and read_key follows it.
    default:
      refuse();
      break;
  }
  return false;
}

}  // namespace panel
