#include "pc/video_bios.h"

#include <algorithm>

namespace pc {
namespace {

constexpr uint8_t kBlank = 0x20;
constexpr uint8_t kNormalAttr = 0x07;
constexpr uint32_t kShadowSize = 0x8000;

}  // namespace

VideoBios::VideoBios(const MachineConfig& config, Memory& memory)
    : config_(config), memory_(memory) {
  Reset(config);
}

void VideoBios::Reset(const MachineConfig& config) {
  config_ = config;
  rows_ = (config.adapter_rows != 0 && !config.adapter_inactive)
              ? config.adapter_rows
              : 25;
  mode_ = ValidMode(config.start_mode) ? config.start_mode : 3;
  shadow_updates_.clear();
  SetMode(mode_, true);
}

int VideoBios::ColumnsOf(uint8_t mode) {
  switch (mode) {
    case 0:
    case 1:
    case 4:
    case 5:
      return 40;
    default:
      return 80;
  }
}

bool VideoBios::ValidMode(uint8_t mode) const {
  return mode <= 7 || (mode == 8 && config_.is_class3());
}

uint32_t VideoBios::CellAddress(int row, int col) const {
  return (static_cast<uint32_t>(screen_segment()) << 4) +
         2u * static_cast<uint32_t>(row * columns() + col);
}

Cell VideoBios::CellAt(int row, int col) const {
  uint32_t a = CellAddress(row, col);
  return Cell{memory_.Read(a), memory_.Read(a + 1)};
}

void VideoBios::PutCell(int row, int col, Cell c) {
  uint32_t a = CellAddress(row, col);
  memory_.Write(a, c.character);
  memory_.Write(a + 1, c.attribute);
}

void VideoBios::FillCells(int row, int col, int count, Cell c) {
  memory_.FillWords(CellAddress(row, col),
                    static_cast<uint16_t>(c.character | (c.attribute << 8)),
                    static_cast<uint32_t>(count));
}

void VideoBios::SetMode(uint8_t mode, bool clear) {
  mode_ = mode;
  columns_ = ColumnsOf(mode);
  if (config_.is_class3()) {
    screen_segment_ = 0xE000;
  } else {
    screen_segment_ = mode == 7 ? 0xB000 : 0xB800;
  }
  if (clear) FillCells(0, 0, rows_ * columns(), {kBlank, kNormalAttr});
  cursor_.fill(Position{});
  if (config_.is_class3()) {
    cursor_shape_ = 0x1A1B;
  } else {
    cursor_shape_ = mode == 7 ? 0x0B0C : 0x0607;
  }
}

void VideoBios::ScrollUp(int lines, uint8_t attr, int top, int left, int bottom,
                         int right) {
  bottom = std::min(bottom, rows_ - 1);
  right = std::min(right, columns() - 1);
  if (top > bottom || left > right) return;
  int height = bottom - top + 1;
  if (lines == 0 || lines > height) lines = height;
  // Work row by row from the top. Each row takes the row that is lines below
  // it, which is not yet overwritten, or blanks.
  const int width = right - left + 1;
  for (int r = top; r <= bottom; ++r) {
    const int from = r + lines;
    if (from <= bottom) {
      memory_.Copy(CellAddress(r, left), CellAddress(from, left),
                   2u * static_cast<uint32_t>(width));
    } else {
      FillCells(r, left, width, {kBlank, attr});
    }
  }
}

void VideoBios::WriteRun(uint8_t page, uint8_t ch, int attr, int count) {
  // Only page 0 is shown; writes to other pages land nowhere visible.
  if (page != 0) return;
  // Write the cells from the cursor onwards in reading order, up to the end
  // of the screen.
  const int at = cursor_[0].row * columns() + cursor_[0].col;
  const int cells = std::clamp(rows_ * columns() - at, 0, count);
  uint32_t a = CellAddress(0, 0) + 2u * static_cast<uint32_t>(at);
  for (int i = 0; i < cells; ++i, a += 2) {
    memory_.Write(a, ch);
    if (attr >= 0) memory_.Write(a + 1, static_cast<uint8_t>(attr));
  }
}

bool VideoBios::Teletype(uint8_t ch) {
  Position& p = cursor_[0];
  auto line_feed = [&] {
    if (p.row + 1 < rows_) {
      ++p.row;
    } else {
      // The new bottom row takes the attribute found at the cursor.
      ScrollUp(1, CellAt(p.row, p.col).attribute, 0, 0, rows_ - 1,
               columns() - 1);
    }
  };
  switch (ch) {
    case 0x07:
      return true;
    case 0x08:
      if (p.col > 0) --p.col;
      return false;
    case 0x0D:
      p.col = 0;
      return false;
    case 0x0A:
      line_feed();
      return false;
    default: {
      Cell cell = CellAt(p.row, p.col);
      cell.character = ch;
      PutCell(p.row, p.col, cell);
      if (p.col + 1 < columns()) {
        ++p.col;
      } else {
        p.col = 0;
        line_feed();
      }
      return false;
    }
  }
}

void VideoBios::ShadowUpdateCall(const Regs& r) {
  FarPtr first{r.di, r.es};
  shadow_updates_.push_back(ShadowUpdate{first, r.cx});
  if (!config_.shadow_host) return;
  uint32_t base = static_cast<uint32_t>(config_.shadow_segment) << 4;
  uint32_t from = first.Linear();
  if (from < base || from >= base + kShadowSize) return;
  uint32_t offset = from - base;
  uint32_t screen = static_cast<uint32_t>(screen_segment()) << 4;
  uint32_t bytes = std::min<uint32_t>(2u * r.cx, kShadowSize - offset);
  for (uint32_t i = 0; i < bytes; ++i) {
    memory_.Write(screen + offset + i, memory_.Read(from + i));
  }
}

BiosCall VideoBios::Int10(Regs& r) {
  switch (r.ah()) {
    case 0x00: {
      uint8_t mode = r.al() & 0x7F;
      if (ValidMode(mode)) SetMode(mode, (r.al() & 0x80) == 0);
      break;
    }
    case 0x01:
      cursor_shape_ = r.cx;
      break;
    case 0x02:
      cursor_[r.bh() & 7] = Position{r.dh(), r.dl()};
      break;
    case 0x03: {
      const Position& p = cursor_[r.bh() & 7];
      r.set_dh(p.row);
      r.set_dl(p.col);
      r.cx = cursor_shape_;
      break;
    }
    case 0x06:
      ScrollUp(r.al(), r.bh(), r.ch(), r.cl(), r.dh(), r.dl());
      break;
    case 0x08: {
      const Position& p = cursor_[0];
      Cell c = (r.bh() == 0 && p.row < rows_ && p.col < columns())
                   ? CellAt(p.row, p.col)
                   : Cell{kBlank, kNormalAttr};
      r.set_al(c.character);
      r.set_ah(c.attribute);
      break;
    }
    case 0x09:
      WriteRun(r.bh(), r.al(), r.bl(), r.cx);
      break;
    case 0x0A:
      WriteRun(r.bh(), r.al(), -1, r.cx);
      break;
    case 0x0E:
      return Teletype(r.al()) ? BiosCall::kTone : BiosCall::kServed;
    case 0x0F:
      r.set_al(mode_);
      r.set_ah(static_cast<uint8_t>(columns()));
      r.set_bh(0);
      break;
    case 0x11:
      if (r.al() != 0x30) return BiosCall::kUnhandled;
      // Without an enhanced adapter the call changes nothing, which is how
      // a program tells that there is none.
      if (config_.adapter_rows != 0) {
        r.set_dl(static_cast<uint8_t>(config_.adapter_rows - 1));
        r.cx = 14;  // bytes per character of the font in use
      }
      break;
    case 0x12:
      if (r.bl() != 0x10) return BiosCall::kUnhandled;
      // As with AX=1130h, there is no answer without an enhanced adapter.
      if (config_.adapter_rows != 0) {
        r.set_bh(0);    // colour display
        r.set_bl(3);    // 256 KiB of adapter memory
        r.cx = 0x0009;  // feature bits 0, switch setting 9
      }
      break;
    case 0xFE:
      // Without a multitasking host the call changes nothing, which is how
      // a program tells that there is none.
      if (config_.shadow_host) {
        // The host hands out its buffer, which holds what the screen shows.
        uint32_t base = static_cast<uint32_t>(config_.shadow_segment) << 4;
        uint32_t screen = static_cast<uint32_t>(screen_segment()) << 4;
        memory_.Copy(base, screen, 2u * rows_ * columns());
        r.es = config_.shadow_segment;
        r.di = 0;
      }
      break;
    case 0xFF:
      ShadowUpdateCall(r);
      break;
    default:
      return BiosCall::kUnhandled;
  }
  return BiosCall::kServed;
}

}  // namespace pc
