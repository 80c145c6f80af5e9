#ifndef PANEL_PANEL_FIELD_H_
#define PANEL_PANEL_FIELD_H_

#include <cstdint>

namespace panel {

// Field flags (PanelField::flags).
inline constexpr uint8_t PF_HIDE_FIRST =
    0x80;                                   // left out of the initial display
inline constexpr uint8_t PF_STATIC = 0x40;  // text only; no input
inline constexpr uint8_t PF_NO_CURSOR =
    0x20;  // entering does not move the cursor
inline constexpr uint8_t PF_AUTO_NEXT =
    0x10;  // filling the last position moves to the next field
inline constexpr uint8_t PF_START = 0x08;        // input begins here
inline constexpr uint8_t PF_BLANK_FIRST = 0x04;  // initial display shows blanks

// Panel options (the options word of show_panel).
inline constexpr uint16_t PO_DRAW = 0x8000;
inline constexpr uint16_t PO_CLEAR = 0x4000;
inline constexpr uint16_t PO_CLEAR_AT_END = 0x2000;
inline constexpr uint16_t PO_ENTER_ENDS = 0x1000;
inline constexpr uint16_t PO_INPUT = 0x0800;
inline constexpr uint16_t PO_ESC_ENDS = 0x0200;
inline constexpr uint16_t PO_BIOS_KEYS = 0x0100;
inline constexpr uint16_t PO_PASS_KEYS = 0x0040;
inline constexpr uint16_t PO_QUIET = 0x0020;
inline constexpr uint16_t PO_BIOS_WRITE = 0x0001;

// The attribute classes, which index VideoState::attributes.
inline constexpr uint8_t PA_SCREEN = 0;
inline constexpr uint8_t PA_NORMAL = 1;
inline constexpr uint8_t PA_BRIGHT = 2;
inline constexpr uint8_t PA_REVERSE = 3;
inline constexpr uint8_t PA_BRIGHT_BLINK = 4;
inline constexpr uint8_t PA_BLINK = 5;
inline constexpr uint8_t PA_HIDDEN = 6;

// One field of a panel. row and col count from 1, and only the low byte of
// len is used. text points at exactly len bytes, with no terminator; an
// input field edits them in place.
struct PanelField {
  uint8_t flags = 0;
  uint8_t attr = 0;
  uint8_t row = 0;
  uint8_t col = 0;
  uint16_t len = 0;
  uint8_t* text = nullptr;

  uint8_t length() const { return static_cast<uint8_t>(len & 0xFF); }
  bool is_input() const { return (flags & PF_STATIC) == 0; }
};

}  // namespace panel

#endif  // PANEL_PANEL_FIELD_H_
