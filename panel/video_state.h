#ifndef PANEL_VIDEO_STATE_H_
#define PANEL_VIDEO_STATE_H_

#include <array>
#include <cstdint>

#include "pc/regs.h"

namespace panel {

// Bits of VideoState::video_flags.
inline constexpr uint8_t VF_CHROMABOX =
    0x10;  // an enhanced adapter drives the display
inline constexpr uint8_t VF_COLOUR = 0x20;  // mode 1, 3 or 4
inline constexpr uint8_t VF_SNOW = 0x40;    // direct writes wait for a retrace
inline constexpr uint8_t VF_SHADOW = 0x80;  // a host's shadow buffer is in use

// Machine classes; only CLASS3 changes anything.
inline constexpr uint8_t CLASS3 = 3;

// The normal cursor shapes, with the start line in the high byte and the
// end line in the low byte.
inline constexpr uint16_t CLASS3_CURSOR = 0x1A1B;
inline constexpr uint16_t MONO_CURSOR = 0x0B0C;
inline constexpr uint16_t COLOUR_CURSOR = 0x0607;
inline constexpr uint16_t HIDDEN_CURSOR = 0x2000;

using AttributeTable = std::array<uint8_t, 10>;

// The attribute bytes, indexed by attribute class (from PA_SCREEN to the
// spares).
inline constexpr AttributeTable MONOCHROME_ATTRIBUTES = {
    0x07, 0x07, 0x0F, 0x70, 0x8F, 0x87, 0x00, 0x07, 0x07, 0x07};
inline constexpr AttributeTable COLOUR_ATTRIBUTES = {
    0x17, 0x17, 0x1F, 0x71, 0x9F, 0x97, 0x11, 0x17, 0x17, 0x17};
inline constexpr AttributeTable CLASS3_ATTRIBUTES = {
    0x00, 0x00, 0x08, 0x04, 0x84, 0x80, 0xCC, 0x00, 0x00, 0x00};

// The value of VideoState::mode until the state is first read.
inline constexpr uint8_t MODE_NOT_READ = 0xFF;

// What is known about the display. VideoServices::read_video_state fills
// it in.
struct VideoState {
  pc::FarPtr screen;  // the buffer that direct drawing writes to
  uint8_t machine_class = 0;
  uint8_t mode = MODE_NOT_READ;
  uint8_t columns = 0;
  uint8_t rows = 0;
  uint8_t video_flags = 0;
  uint16_t cursor_shape = 0;
  AttributeTable attributes = MONOCHROME_ATTRIBUTES;
};

}  // namespace panel

#endif  // PANEL_VIDEO_STATE_H_
