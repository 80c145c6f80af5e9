#ifndef PC_KEYBOARD_BUFFER_H_
#define PC_KEYBOARD_BUFFER_H_

#include <cstddef>
#include <cstdint>

#include "pc/assert.h"
#include "pc/memory.h"

namespace pc {

// The BIOS type-ahead buffer of 16-bit key words (character code in the low
// byte, scan code in the high byte) where the PC keeps it: a ring of 16
// words at 0040:001E, the next to read at the offset in 0040:001A, the next
// free at the offset in 0040:001C. One word stays free, so it holds 15
// keys. A program may read or change it there, as on the PC; offsets
// outside the ring count from its start again. A word may be queued
// verbatim: INT 16h then gives it as it is, whichever function reads it.
class KeyboardBuffer {
 public:
  static constexpr size_t kCapacity = 15;

  explicit KeyboardBuffer(Memory& memory) : memory_(memory) {}

  // Empty, both offsets at the start, as the BIOS sets it up.
  void Clear() {
    memory_.WriteWord(kBufferHead, kBufferStart);
    memory_.WriteWord(kBufferTail, kBufferStart);
    verbatim_ = 0;
  }
  // Appends a key; false (and the key is dropped) when the buffer is full.
  bool Push(uint16_t key, bool verbatim = false) {
    uint16_t tail = memory_.ReadWord(kBufferTail);
    uint16_t next = After(tail);
    if (next == head()) return false;
    memory_.WriteWord(FarPtr{tail, kBufferHead.segment}, key);
    memory_.WriteWord(kBufferTail, next);
    if (verbatim) {
      verbatim_ |= SlotBit(tail);
    } else {
      verbatim_ &= static_cast<uint16_t>(~SlotBit(tail));
    }
    return true;
  }
  bool empty() const { return head() == memory_.ReadWord(kBufferTail); }
  size_t size() const {
    size_t n = 0;
    uint16_t tail = memory_.ReadWord(kBufferTail);
    for (uint16_t at = head(); at != tail && n <= kCapacity; at = After(at)) {
      ++n;
    }
    return n;
  }
  // The offset of the next key to read, which taking it moves on.
  uint16_t head() const { return memory_.ReadWord(kBufferHead); }
  // front and Pop need a key in the buffer.
  uint16_t front() const {
    DOSUTILS_ASSERT(!empty());
    return memory_.ReadWord(FarPtr{head(), kBufferHead.segment});
  }
  // Whether the front key was queued verbatim.
  bool front_verbatim() const {
    DOSUTILS_ASSERT(!empty());
    return (verbatim_ & SlotBit(head())) != 0;
  }
  uint16_t Pop() {
    uint16_t k = front();
    memory_.WriteWord(kBufferHead, After(head()));
    return k;
  }

 private:
  static uint16_t After(uint16_t at) {
    uint16_t next = static_cast<uint16_t>(at + 2);
    return next >= kBufferStart && next < kBufferEnd ? next : kBufferStart;
  }

  // One bit for each of 16 word offsets in a row, the ring's among them.
  static uint16_t SlotBit(uint16_t at) {
    return static_cast<uint16_t>(1u << ((at >> 1) & 0x0F));
  }

  Memory& memory_;
  uint16_t verbatim_ = 0;  // the slots holding a word queued verbatim
};

}  // namespace pc

#endif  // PC_KEYBOARD_BUFFER_H_
