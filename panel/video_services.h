#ifndef PANEL_VIDEO_SERVICES_H_
#define PANEL_VIDEO_SERVICES_H_

#include <cstdint>
#include <string_view>

#include "panel/video_state.h"
#include "pc/machine.h"

namespace panel {

// The video side of the PC as the panels need it: the one VideoState record
// of the run, the start-up mode selection and the mode and cursor calls.
class VideoServices {
 public:
  explicit VideoServices(pc::Machine& machine) : machine_(machine) {}
  VideoServices(const VideoServices&) = delete;
  VideoServices& operator=(const VideoServices&) = delete;

  // Reads model byte, mode, adapter and shadow host again and returns the
  // refreshed record.
  VideoState& read_video_state();
  // Forces an 80-column text mode (mode 8 on the class-3 machine) and reads
  // the state again when the mode had to change.
  void select_text_mode();
  void set_video_mode(uint16_t mode);
  // 0-based row and column.
  void set_cursor_position(uint16_t row, uint16_t col, uint16_t page);
  void set_cursor_shape(uint16_t shape);
  // The mode as the BIOS reports it now.
  uint8_t current_mode();
  // Writes text at the cursor through BIOS teletype output (INT 10h
  // AH=0Eh, page 0): a line feed moves the cursor down, a carriage return
  // to the start of the row.
  void write_teletype(std::string_view text);

  const VideoState& state() const { return state_; }
  pc::Machine& machine() { return machine_; }

 private:
  pc::Machine& machine_;
  VideoState state_;
};

// Machine class from the ROM model byte: 3 for E0h, E1h and 3Ah, 1 for FDh,
// 2 for FCh, 0 for anything else.
uint8_t machine_class_of(uint8_t model_byte);

}  // namespace panel

#endif  // PANEL_VIDEO_SERVICES_H_
