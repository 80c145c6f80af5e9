#ifndef PC_REGS_H_
#define PC_REGS_H_

#include <cstdint>

namespace pc {

// A real-mode far address: a 16-bit segment and a 16-bit offset.
struct FarPtr {
  uint16_t offset = 0;
  uint16_t segment = 0;

  // Returns the linear address in the 1 MiB address space. It wraps at
  // 1 MiB, as on the 8086.
  uint32_t Linear() const {
    return ((static_cast<uint32_t>(segment) << 4) + offset) & 0xFFFFF;
  }
  friend bool operator==(const FarPtr&, const FarPtr&) = default;
};

// The 8086 registers that a software interrupt passes and returns. The byte
// halves of AX..DX are reached through accessors.
struct Regs {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
  uint16_t si = 0, di = 0, bp = 0, ds = 0, es = 0;
  bool zf = false;  // the zero flag as the service leaves it
  bool cf = false;  // the carry flag as the service leaves it

  uint8_t al() const { return Low(ax); }
  uint8_t ah() const { return High(ax); }
  uint8_t bl() const { return Low(bx); }
  uint8_t bh() const { return High(bx); }
  uint8_t cl() const { return Low(cx); }
  uint8_t ch() const { return High(cx); }
  uint8_t dl() const { return Low(dx); }
  uint8_t dh() const { return High(dx); }
  void set_al(uint8_t v) { SetLow(ax, v); }
  void set_ah(uint8_t v) { SetHigh(ax, v); }
  void set_bl(uint8_t v) { SetLow(bx, v); }
  void set_bh(uint8_t v) { SetHigh(bx, v); }
  void set_cl(uint8_t v) { SetLow(cx, v); }
  void set_ch(uint8_t v) { SetHigh(cx, v); }
  void set_dl(uint8_t v) { SetLow(dx, v); }
  void set_dh(uint8_t v) { SetHigh(dx, v); }

 private:
  static uint8_t Low(uint16_t r) { return static_cast<uint8_t>(r & 0xFF); }
  static uint8_t High(uint16_t r) { return static_cast<uint8_t>(r >> 8); }
  static void SetLow(uint16_t& r, uint8_t v) {
    r = static_cast<uint16_t>((r & 0xFF00) | v);
  }
  static void SetHigh(uint16_t& r, uint8_t v) {
    r = static_cast<uint16_t>((r & 0x00FF) | (v << 8));
  }
};

}  // namespace pc

#endif  // PC_REGS_H_
