#ifndef PC_KEYBOARD_BUFFER_H_
#define PC_KEYBOARD_BUFFER_H_

#include <cstddef>
#include <cstdint>

#include "pc/assert.h"
#include "pc/memory.h"

namespace pc {

// The BIOS type-ahead buffer of 16-bit key words (the character code in the
// low byte, the scan code in the high byte), kept where the PC keeps it. It
// is a ring of 16 words at 0040:001E. The word at 0040:001A holds the offset
// of the next key to read, and the word at 0040:001C holds the offset of the
// next free slot. One word always stays free, so the buffer holds 15 keys.
// As on the PC, a program may read or change the buffer in memory; an offset
// outside the ring counts from the ring's start again. A word may be queued
// verbatim: INT 16h then returns it unchanged, whichever function reads it.
class KeyboardBuffer {
 public:
  static constexpr size_t kCapacity = 15;

  explicit KeyboardBuffer(Memory& memory) : memory_(memory) {}

  // Empties the buffer and sets both offsets to its start, as the BIOS sets
  // it up.
  void Clear() {
    memory_.WriteWord(kBufferHead, kBufferStart);
    memory_.WriteWord(kBufferTail, kBufferStart);
    verbatim_ = 0;
  }
  // Appends a key. Returns false and drops the key when the buffer is full.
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
  // Returns the offset of the next key to read. Taking the key moves the
  // offset on.
  uint16_t head() const { return memory_.ReadWord(kBufferHead); }
  // front and Pop require a key in the buffer.
  uint16_t front() const {
    DOSUTILS_ASSERT(!empty());
    return memory_.ReadWord(FarPtr{head(), kBufferHead.segment});
  }
  // True when the front key was queued verbatim.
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

  // Returns one bit for each of 16 consecutive word offsets, which include
  // the ring's offsets.
  static uint16_t SlotBit(uint16_t at) {
    return static_cast<uint16_t>(1u << ((at >> 1) & 0x0F));
  }

  Memory& memory_;
  uint16_t verbatim_ = 0;  // the slots holding a word queued verbatim
};

}  // namespace pc

#endif  // PC_KEYBOARD_BUFFER_H_
