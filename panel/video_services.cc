#include "panel/video_services.h"

#include "pc/memory.h"

namespace panel {
namespace {

constexpr uint8_t VIDEO_INT = 0x10;
constexpr uint16_t CLASS3_SEGMENT = 0xE000;
constexpr uint16_t MONO_SEGMENT = 0xB000;
constexpr uint16_t COLOUR_SEGMENT = 0xB800;
constexpr uint8_t CLASS3_TEXT_MODE = 8;
constexpr uint8_t DEFAULT_TEXT_MODE = 2;
constexpr uint8_t ADAPTER_NOT_ACTIVE = 0x08;  // bit 3 of 0040:0087

bool is_colour_mode(uint8_t mode) {
  return mode == 1 || mode == 3 || mode == 4;
}

}  // namespace

uint8_t machine_class_of(uint8_t model_byte) {
  switch (model_byte) {
    case 0xE0:
    case 0xE1:
    case 0x3A:
      return CLASS3;
    case 0xFD:
      return 1;
    case 0xFC:
      return 2;
    default:
      return 0;
  }
}

uint8_t VideoServices::current_mode() {
  pc::Regs r;
  r.ax = 0x0F00;
  machine_.Int(VIDEO_INT, r);
  return r.al();
}

void VideoServices::write_teletype(std::string_view text) {
  for (char c : text) {
    pc::Regs r;
    r.set_ah(0x0E);
    r.set_al(static_cast<uint8_t>(c));
    r.set_bh(0);
    machine_.Int(VIDEO_INT, r);
  }
}

VideoState& VideoServices::read_video_state() {
  VideoState& s = state_;
  s.video_flags = 0;
  s.rows = 25;
  s.screen.offset = 0;  // the segment stays from the last reading
  s.machine_class = machine_class_of(machine_.Peek(pc::kModelByte));

  pc::Regs mode;
  mode.ax = 0x0F00;
  machine_.Int(VIDEO_INT, mode);
  s.mode = mode.al();
  s.columns = mode.ah();

  if (s.machine_class == CLASS3) {
    s.screen.segment = CLASS3_SEGMENT;
  } else {
    pc::Regs info;
    info.ax = 0x1200;
    info.bx = 0x0010;
    info.cx = 0;
    machine_.Int(VIDEO_INT, info);
    if (info.cx != 0 &&
        (machine_.Peek(pc::kAdapterInfo) & ADAPTER_NOT_ACTIVE) == 0) {
      s.video_flags |= VF_CHROMABOX;
      pc::Regs font;
      font.ax = 0x1130;
      font.bx = 0x0000;
      machine_.Int(VIDEO_INT, font);
      int rows = font.dl() + 1;
      if (rows >= 25 && rows <= 99) s.rows = static_cast<uint8_t>(rows);
    }

    // A multitasking host answers with its own buffer, and a plain BIOS
    // leaves ES:DI as they were passed.
    pc::Regs shadow;
    shadow.ax = 0xFE00;
    shadow.es = s.screen.segment;
    shadow.di = s.screen.offset;
    machine_.Int(VIDEO_INT, shadow);
    machine_.Sti();
    pc::FarPtr answer{shadow.di, shadow.es};
    if (answer != s.screen) {
      s.video_flags |= VF_SHADOW;
      s.screen = answer;
    } else {
      s.screen.segment = s.mode == 7 ? MONO_SEGMENT : COLOUR_SEGMENT;
      if ((s.video_flags & VF_CHROMABOX) == 0 &&
          s.screen.segment == COLOUR_SEGMENT) {
        s.video_flags |= VF_SNOW;
      }
    }
    if (is_colour_mode(s.mode)) s.video_flags |= VF_COLOUR;
  }

  // The monochrome table is never copied back: a later reading in a
  // monochrome mode keeps whatever table was in force.
  if (s.machine_class == CLASS3) {
    s.attributes = CLASS3_ATTRIBUTES;
  } else if (s.video_flags & VF_COLOUR) {
    s.attributes = COLOUR_ATTRIBUTES;
  }

  if (s.machine_class == CLASS3) {
    s.cursor_shape = CLASS3_CURSOR;
  } else {
    s.cursor_shape = s.mode == 7 ? MONO_CURSOR : COLOUR_CURSOR;
  }
  return s;
}

void VideoServices::select_text_mode() {
  uint8_t wanted;
  if (state_.machine_class == CLASS3) {
    wanted = CLASS3_TEXT_MODE;
  } else if (state_.mode == 2 || state_.mode == 3 || state_.mode == 7) {
    wanted = state_.mode;
  } else {
    wanted = DEFAULT_TEXT_MODE;
  }
  if (wanted != state_.mode) {
    set_video_mode(wanted);
    read_video_state();
  }
}

void VideoServices::set_video_mode(uint16_t mode) {
  pc::Regs r;
  r.ax = static_cast<uint16_t>(mode & 0xFF);
  machine_.Int(VIDEO_INT, r);
}

void VideoServices::set_cursor_position(uint16_t row, uint16_t col,
                                        uint16_t page) {
  pc::Regs r;
  r.ax = 0x0200;
  r.set_dh(static_cast<uint8_t>(row));
  r.set_dl(static_cast<uint8_t>(col));
  r.set_bh(static_cast<uint8_t>(page));
  machine_.Int(VIDEO_INT, r);
}

void VideoServices::set_cursor_shape(uint16_t shape) {
  pc::Regs r;
  r.ax = 0x0100;
  r.cx = shape;
  machine_.Int(VIDEO_INT, r);
}

}  // namespace panel
