#ifndef PC_MEMORY_H_
#define PC_MEMORY_H_

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include "pc/regs.h"

namespace pc {

// The 1 MiB real-mode address space. Addresses wrap at 1 MiB.
class Memory {
 public:
  // calloc: the pages a program never touches are never faulted in, so a
  // run does not pay for the whole megabyte at its start.
  Memory() : bytes_(static_cast<uint8_t*>(std::calloc(kSize, 1))) {
    if (bytes_ == nullptr) throw std::bad_alloc();
  }

  uint8_t Read(uint32_t linear) const { return bytes_[linear & kMask]; }
  void Write(uint32_t linear, uint8_t value) { bytes_[linear & kMask] = value; }
  uint8_t Read(FarPtr p) const { return Read(p.Linear()); }
  void Write(FarPtr p, uint8_t value) { Write(p.Linear(), value); }
  uint16_t ReadWord(FarPtr p) const {
    return static_cast<uint16_t>(Read(p) | (Read(Next(p)) << 8));
  }
  void WriteWord(FarPtr p, uint16_t value) {
    Write(p, static_cast<uint8_t>(value & 0xFF));
    Write(Next(p), static_cast<uint8_t>(value >> 8));
  }

 private:
  static constexpr uint32_t kSize = 1u << 20;
  static constexpr uint32_t kMask = kSize - 1;
  static FarPtr Next(FarPtr p) {
    return FarPtr{static_cast<uint16_t>(p.offset + 1), p.segment};
  }

  struct Free {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  std::unique_ptr<uint8_t[], Free> bytes_;
};

// Fixed addresses of the PC.
inline constexpr FarPtr kKeyboardFlags{0x0017, 0x0040};  // bit 7 Ins, 6 Caps
inline constexpr FarPtr kAdapterInfo{0x0087, 0x0040};    // bit 3: inactive
inline constexpr FarPtr kModelByte{0xFFFE, 0xF000};
inline constexpr FarPtr kDummyIret{0xFF53, 0xF000};  // the BIOS's bare IRET
inline constexpr uint8_t kInsertBit = 0x80;
inline constexpr uint8_t kCapsLockBit = 0x40;

// The interrupt vector of interrupt n, at 0000:4n.
inline constexpr FarPtr VectorAddress(uint8_t n) {
  return FarPtr{static_cast<uint16_t>(n * 4), 0};
}

}  // namespace pc

#endif  // PC_MEMORY_H_
