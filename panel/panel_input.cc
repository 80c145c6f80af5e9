// Input over a panel: reading keys, editing the current field and moving
// the focus between input fields.
#include "panel/field_edit.h"
#include "panel/field_moves.h"
#include "panel/keyboard.h"
#include "panel/panel.h"
#include "pc/keys.h"

namespace panel {
namespace {

namespace key = pc::key;

bool is_ending_scan(uint8_t k) {
  return (k >= key::ScanOf(key::F(1)) && k <= key::ScanOf(key::F(10))) ||
         k == key::ScanOf(key::kPgUp) || k == key::ScanOf(key::kPgDn) ||
         (k >= key::ScanOf(key::ShiftF(1)) && k <= key::ScanOf(key::AltF(10)));
}

}  // namespace

uint16_t Panel::read_key() {
  uint16_t key =
      has(PO_BIOS_KEYS) ? bios_read_key(machine_) : dos_read_key(machine_);
  // The BIOS toggles the insert flag itself; the cursor shape follows it.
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
  // Keys outside the editing set: passed to the caller, or refused.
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
      break;  // the BIOS's own flag, followed by read_key
    default:
      refuse();
      break;
  }
  return false;
}

}  // namespace panel
