#ifndef PANEL_PANEL_H_
#define PANEL_PANEL_H_

#include <cstdint>

#include "panel/panel_field.h"
#include "panel/video_services.h"

namespace panel {

// The panel engine. It puts a table of fields on the screen and runs
// keyboard input over them. One Panel serves a whole program run. Only the
// insert and Caps Lock states, and the caller's text buffers, carry over
// from one call of show_panel to the next.
class Panel {
 public:
  // The video state must have been read before the first call of
  // show_panel.
  explicit Panel(VideoServices& video);
  Panel(const Panel&) = delete;
  Panel& operator=(const Panel&) = delete;

  // Shows count fields as the PO_ options select. Only the low byte of
  // count is used, and it must be at most 127. Returns the key that ended
  // input in the low byte, or 0 when no input ran.
  uint16_t show_panel(uint16_t options, uint16_t count, PanelField* fields);

 private:
  // Display.
  void clear_screen();
  void draw_field(const PanelField& field);
  void draw_direct(const PanelField& field, uint8_t attribute, bool blank);
  void draw_through_bios(const PanelField& field, uint8_t attribute,
                         bool blank);
  void write_cell(pc::FarPtr at, uint8_t character, uint8_t attribute);

  // Input.
  void run_input();
  void display_only_wait();
  uint16_t read_key();
  void enter_field(int index);
  void place_cursor();
  void place_cursor_unless_fixed();
  void refuse();
  void redraw_current();
  // Each of these returns true when the key ends input.
  bool on_character(uint8_t c);
  bool on_extended(uint8_t scan);
  void on_ordinary(uint8_t c);
  bool end_input(uint8_t code);

  PanelField& current() { return fields_[current_]; }
  bool has(uint16_t option) const { return (options_ & option) != 0; }

  VideoServices& video_;
  pc::Machine& machine_;

  // State of the panel being shown.
  uint16_t options_ = 0;
  int count_ = 0;
  PanelField* fields_ = nullptr;
  int current_ = 0;       // index of the field with the focus, from 0
  uint8_t position_ = 0;  // 0 to len within the current field
  uint8_t result_ = 0;    // the key that ended input; 0 until input ends
  bool input_phase_ = false;
  bool insert_on_ = false;
  bool caps_on_ = false;
};

}  // namespace panel

#endif  // PANEL_PANEL_H_
