// Input over a panel: reading keys, editing the current field and moving
// the focus between input fields.
#include "panel/field_edit.h"
#include "panel/field_moves.h"
#include "panel/keyboard.h"
#include "panel/panel.h"

namespace panel {
namespace {

// Character codes.
constexpr uint8_t kCtrlEnter = 0x0A;
constexpr uint8_t kEnter = 0x0D;
constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kBackspace = 0x08;
constexpr uint8_t kTab = 0x09;

// Scan codes of extended keys.
constexpr uint8_t kNullKey = 0x00;
constexpr uint8_t kBackTab = 0x0F;
constexpr uint8_t kF1 = 0x3B;
constexpr uint8_t kF10 = 0x44;
constexpr uint8_t kHome = 0x47;
constexpr uint8_t kUp = 0x48;
constexpr uint8_t kPgUp = 0x49;
constexpr uint8_t kLeft = 0x4B;
constexpr uint8_t kRight = 0x4D;
constexpr uint8_t kEnd = 0x4F;
constexpr uint8_t kDown = 0x50;
constexpr uint8_t kPgDn = 0x51;
constexpr uint8_t kIns = 0x52;
constexpr uint8_t kDel = 0x53;
constexpr uint8_t kShiftF1 = 0x54;
constexpr uint8_t kAltF10 = 0x71;
constexpr uint8_t kCtrlEnd = 0x75;
constexpr uint8_t kCtrlHome = 0x77;
constexpr uint8_t kFirstHighKey = 0x78;

// The null key (Ctrl-Break's 0000h) ends input with this code.
constexpr uint8_t kNullKeyResult = 0x46;

bool is_ending_scan(uint8_t k) {
  return (k >= kF1 && k <= kF10) || k == kPgUp || k == kPgDn ||
         (k >= kShiftF1 && k <= kAltF10);
}

}  // namespace

uint16_t Panel::read_key() {
  uint16_t key =
      has(PO_BIOS_KEYS) ? bios_read_key(machine_) : dos_read_key(machine_);
  // The BIOS toggles the insert flag itself; the cursor shape follows it.
  uint8_t flags = keyboard_flags(machine_);
  const uint16_t normal = video_.state().cursor_shape;
  if ((flags & kInsertFlag) && !insert_on_) {
    insert_on_ = true;
    uint8_t end = static_cast<uint8_t>(normal & 0xFF);
    video_.set_cursor_shape(static_cast<uint16_t>(((end / 2) << 8) | end));
  } else if (!(flags & kInsertFlag) && insert_on_) {
    insert_on_ = false;
    video_.set_cursor_shape(normal);
  }
  caps_on_ = (flags & kCapsLockFlag) != 0;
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
    uint16_t key = read_key();
    uint8_t c = static_cast<uint8_t>(key & 0xFF);
    uint8_t scan = static_cast<uint8_t>(key >> 8);
    if (c != 0 ? on_character(c) : on_extended(scan)) return;
  }
}

void Panel::display_only_wait() {
  for (;;) {
    uint16_t key = read_key();
    uint8_t c = static_cast<uint8_t>(key & 0xFF);
    uint8_t scan = static_cast<uint8_t>(key >> 8);
    if (scan != 0 || c == kEnter || (c == kEsc && has(PO_ESC_ENDS))) {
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
    case kCtrlEnter:
      return end_input(kCtrlEnter);
    case kEnter:
      if (has(PO_ENTER_ENDS)) return end_input(kEnter);
      enter_field(row_down(fields_, count_, current_));
      return false;
    case kEsc:
      if (has(PO_ESC_ENDS)) return end_input(kEsc);
      on_ordinary(c);
      return false;
    case kBackspace:
      if (rub_out(current().text, current().length(), position_)) {
        redraw_current();
        place_cursor();
      } else {
        refuse();
      }
      return false;
    case kTab:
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
  if (k == kBackTab) {
    if (position_ > 0) {
      position_ = 0;
      place_cursor_unless_fixed();
    } else {
      enter_field(previous_input_field(fields_, count_, current_));
    }
    return false;
  }
  if (k == kLeft) {
    if (position_ == 0) {
      enter_field(previous_input_field(fields_, count_, current_));
    } else {
      --position_;
      place_cursor_unless_fixed();
    }
    return false;
  }
  if (k == kNullKey) return end_input(kNullKeyResult);
  if (is_ending_scan(k)) return end_input(k);
  // Keys outside the editing set: passed to the caller, or refused.
  if (k < kF1 || k >= kFirstHighKey) {
    if (has(PO_PASS_KEYS)) return end_input(k);
    refuse();
    return false;
  }
  switch (k) {
    case kHome:
      position_ = 0;
      place_cursor();
      break;
    case kCtrlHome:
      enter_field(first_input_field(fields_, count_));
      break;
    case kEnd:
      position_ = end_position(current().text, len);
      place_cursor();
      break;
    case kUp:
      enter_field(row_up(fields_, count_, current_));
      break;
    case kCtrlEnd:
      clear_to_end(current().text, len, position_);
      redraw_current();
      break;
    case kDown:
      enter_field(row_down(fields_, count_, current_));
      break;
    case kRight:
      if (position_ >= len) {
        enter_field(next_input_field(fields_, count_, current_));
      } else {
        ++position_;
        place_cursor_unless_fixed();
      }
      break;
    case kDel:
      delete_char(current().text, len, position_);
      redraw_current();
      break;
    case kIns:
      break;  // the BIOS's own flag, followed by read_key
    default:
      refuse();
      break;
  }
  return false;
}

}  // namespace panel
