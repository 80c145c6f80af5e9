#ifndef PC_VIDEO_BIOS_H_
#define PC_VIDEO_BIOS_H_

#include <array>
#include <cstdint>
#include <vector>

#include "pc/bios_call.h"
#include "pc/machine_config.h"
#include "pc/memory.h"
#include "pc/regs.h"

namespace pc {

// One cell of the text screen.
struct Cell {
  uint8_t character = 0x20;
  uint8_t attribute = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// A shadow-buffer update the program asked for (INT 10h AH=FFh).
struct ShadowUpdate {
  FarPtr first_cell;
  uint16_t cells;
};

// The video BIOS (INT 10h), working on the text screen in memory. The screen
// that is shown is always page 0 of the adapter's own buffer: B000h in mode
// 7, E000h on the class-3 machine and B800h otherwise. Graphics modes are
// kept as text grids with the mode's number of columns.
class VideoBios {
 public:
  VideoBios(const MachineConfig& config, Memory& memory);

  // Puts the BIOS into the state of a new VideoBios with config on the same
  // memory: the start mode is set and its screen cleared, the cursors are at
  // home, and no shadow updates are recorded.
  void Reset(const MachineConfig& config);

  // Runs one INT 10h call. Returns kTone for a teletype BEL, which the
  // machine turns into a beep, and kUnhandled for a function that this BIOS
  // does not provide.
  BiosCall Int10(Regs& r);

  uint8_t mode() const { return mode_; }
  int columns() const { return columns_; }
  int rows() const { return rows_; }
  uint16_t cursor_shape() const { return cursor_shape_; }
  int cursor_row() const { return cursor_[0].row; }
  int cursor_col() const { return cursor_[0].col; }
  uint16_t screen_segment() const { return screen_segment_; }
  Cell CellAt(int row, int col) const;
  const std::vector<ShadowUpdate>& shadow_updates() const {
    return shadow_updates_;
  }

  static int ColumnsOf(uint8_t mode);

 private:
  struct Position {
    uint8_t row = 0;
    uint8_t col = 0;
  };

  bool ValidMode(uint8_t mode) const;
  void SetMode(uint8_t mode, bool clear);
  uint32_t CellAddress(int row, int col) const;
  void PutCell(int row, int col, Cell c);
  // Writes count copies of c from row, col onwards, in reading order.
  void FillCells(int row, int col, int count, Cell c);
  void ScrollUp(int lines, uint8_t attr, int top, int left, int bottom,
                int right);
  // Writes count cells from the cursor onwards without moving the cursor.
  // Keeps the existing attributes when attr is negative.
  void WriteRun(uint8_t page, uint8_t ch, int attr, int count);
  // Writes ch as teletype output. Returns true for BEL.
  bool Teletype(uint8_t ch);
  void ShadowUpdateCall(const Regs& r);

  MachineConfig config_;
  Memory& memory_;
  uint8_t mode_;
  // These depend on mode_ and are set with it.
  int columns_ = 80;
  uint16_t screen_segment_ = 0xB800;
  int rows_;
  uint16_t cursor_shape_;
  std::array<Position, 8> cursor_{};
  std::vector<ShadowUpdate> shadow_updates_;
};

}  // namespace pc

#endif  // PC_VIDEO_BIOS_H_
