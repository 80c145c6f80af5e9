#ifndef PC_MEMORY_H_
#define PC_MEMORY_H_

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include "pc/regs.h"

namespace pc {

// The 1 MiB real-mode address space. Addresses wrap at 1 MiB. Memory records
// which 4 KiB pages have been written, so that Clear, which sets all of
// memory to zero again as at the start, touches only those pages.
class Memory {
 public:
  static constexpr uint32_t kSize = 1u << 20;
  static constexpr uint32_t kPageSize = 1u << 12;
  static constexpr int kPageCount = kSize / kPageSize;

  // The storage comes from calloc, so the pages that a program never touches
  // are never faulted in, and a run does not pay for the whole megabyte at
  // its start.
  Memory()
      : storage_(static_cast<uint8_t*>(std::calloc(kSize, 1))),
        bytes_(storage_.get()) {
    if (bytes_ == nullptr) throw std::bad_alloc();
  }
  Memory(const Memory&) = delete;
  Memory& operator=(const Memory&) = delete;

  // The mask keeps every index in range, so the bytes are accessed without
  // a further check. The fuzz targets call these methods more than any
  // others.
  uint8_t Read(uint32_t linear) const { return bytes_[linear & kMask]; }
  void Write(uint32_t linear, uint8_t value) {
    written_[(linear & kMask) / kPageSize] = true;
    bytes_[linear & kMask] = value;
  }
  uint8_t Read(FarPtr p) const { return Read(p.Linear()); }
  void Write(FarPtr p, uint8_t value) { Write(p.Linear(), value); }
  uint16_t ReadWord(FarPtr p) const {
    return static_cast<uint16_t>(Read(p) | (Read(Next(p)) << 8));
  }
  void WriteWord(FarPtr p, uint16_t value) {
    Write(p, static_cast<uint8_t>(value & 0xFF));
    Write(Next(p), static_cast<uint8_t>(value >> 8));
  }

  // Stores count copies of the size bytes of pattern from linear onwards, as
  // Write would store them byte by byte.
  void Fill(uint32_t linear, const uint8_t* pattern, uint32_t size,
            uint32_t count);
  // Stores count copies of the word value from linear onwards, each with its
  // low byte first, as successive WriteWord calls would store them.
  void FillWords(uint32_t linear, uint16_t value, uint32_t count) {
    const uint8_t word[2] = {static_cast<uint8_t>(value & 0xFF),
                             static_cast<uint8_t>(value >> 8)};
    Fill(linear, word, 2, count);
  }
  // Copies count bytes from from to to, as Write would copy them byte by
  // byte in ascending order. The destination must start at or below from,
  // or at or after the end of the source range.
  void Copy(uint32_t to, uint32_t from, uint32_t count);

  // Sets every byte to zero again. Only the pages written since the last
  // Clear are touched.
  void Clear();
  int pages_written() const;

 private:
  static constexpr uint32_t kMask = kSize - 1;
  static FarPtr Next(FarPtr p) {
    return FarPtr{static_cast<uint16_t>(p.offset + 1), p.segment};
  }
  // Records the pages of the count bytes from linear as written. The range
  // does not wrap.
  void NoteWritten(uint32_t linear, uint32_t count);

  struct Free {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  std::unique_ptr<uint8_t[], Free> storage_;
  uint8_t* const bytes_;  // storage_'s bytes, used without a null check
  bool written_[kPageCount] = {};
};

// Fixed addresses of the PC.
inline constexpr FarPtr kKeyboardFlags{0x0017, 0x0040};  // bit 7 Ins, 6 Caps
// The flags of the keys held down and of the lock keys pressed (0040:0018),
// and of the enhanced keyboard's right Ctrl and Alt (0040:0096). See
// pc/keyboard_bios.h.
inline constexpr FarPtr kKeyboardFlags2{0x0018, 0x0040};
inline constexpr FarPtr kKeyboardFlags3{0x0096, 0x0040};
// The type-ahead buffer: the offsets in segment 0040h of the next word to
// read and of the next free word, followed by the buffer's 16 words.
inline constexpr FarPtr kBufferHead{0x001A, 0x0040};
inline constexpr FarPtr kBufferTail{0x001C, 0x0040};
inline constexpr uint16_t kBufferStart = 0x001E;
inline constexpr uint16_t kBufferEnd = 0x003E;
// Where the AT BIOS keeps the buffer's start and end offsets.
inline constexpr FarPtr kBufferStartPointer{0x0080, 0x0040};
inline constexpr FarPtr kBufferEndPointer{0x0082, 0x0040};
inline constexpr FarPtr kAdapterInfo{0x0087, 0x0040};  // bit 3: inactive
inline constexpr FarPtr kModelByte{0xFFFE, 0xF000};
inline constexpr FarPtr kDummyIret{0xFF53, 0xF000};  // the BIOS's bare IRET
inline constexpr uint8_t kInsertBit = 0x80;
inline constexpr uint8_t kCapsLockBit = 0x40;

// Returns the address of the vector of interrupt n, which is 0000:4n.
inline constexpr FarPtr VectorAddress(uint8_t n) {
  return FarPtr{static_cast<uint16_t>(n * 4), 0};
}

}  // namespace pc

#endif  // PC_MEMORY_H_
