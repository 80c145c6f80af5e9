#ifndef PANEL_VIDEO_SERVICES_H_
#define PANEL_VIDEO_SERVICES_H_

#include <cstdint>
#include <string_view>

#include "panel/video_state.h"
#include "pc/machine.h"

namespace panel {

// The video services that the panels need from the PC. The class holds the
// single VideoState record of the run, selects the text mode at start-up
// and makes the mode and cursor calls.
class VideoServices {
 public:
  explicit VideoServices(pc::Machine& machine) : machine_(machine) {}
  VideoServices(const VideoServices&) = delete;
  VideoServices& operator=(const VideoServices&) = delete;

  // Reads the model byte, the mode, the adapter and the shadow host again,
  // and returns the refreshed record.
  VideoState& read_video_state();
  // Forces an 80-column text mode (mode 8 on a class-3 machine). Reads the
  // state again when the mode had to change.
  void select_text_mode();
  void set_video_mode(uint16_t mode);
  // The row and the column count from 0.
  void set_cursor_position(uint16_t row, uint16_t col, uint16_t page);
  void set_cursor_shape(uint16_t shape);
  // Returns the current mode as the BIOS reports it.
  uint8_t current_mode();
  // Writes text at the cursor through BIOS teletype output (INT 10h AH=0Eh,
  // page 0). A line feed moves the cursor down, and a carriage return moves
  // it to the start of the row.
  void write_teletype(std::string_view text);

  const VideoState& state() const { return state_; }
  pc::Machine& machine() { return machine_; }

 private:
  pc::Machine& machine_;
  VideoState state_;
};

// Returns the machine class for a ROM model byte: 3 for E0h, E1h and 3Ah, 1
// for FDh, 2 for FCh and 0 for anything else.
uint8_t machine_class_of(uint8_t model_byte);

}  // namespace panel

#endif  // PANEL_VIDEO_SERVICES_H_
