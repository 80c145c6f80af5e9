#ifndef PC_KEYBOARD_BUFFER_H_
#define PC_KEYBOARD_BUFFER_H_

#include <cstddef>
#include <cstdint>
#include <deque>

#include "pc/assert.h"

namespace pc {

// The BIOS type-ahead buffer of 16-bit key words (character code in the low
// byte, scan code in the high byte). Like the PC's it holds 15 keys.
class KeyboardBuffer {
 public:
  static constexpr size_t kCapacity = 15;

  // Appends a key; false (and the key is dropped) when the buffer is full.
  bool Push(uint16_t key) {
    if (keys_.size() >= kCapacity) return false;
    keys_.push_back(key);
    return true;
  }
  bool empty() const { return keys_.empty(); }
  size_t size() const { return keys_.size(); }
  // front and Pop need a key in the buffer.
  uint16_t front() const {
    DOSUTILS_ASSERT(!keys_.empty());
    return keys_.front();
  }
  uint16_t Pop() {
    DOSUTILS_ASSERT(!keys_.empty());
    uint16_t k = keys_.front();
    keys_.pop_front();
    return k;
  }

 private:
  std::deque<uint16_t> keys_;
};

}  // namespace pc

#endif  // PC_KEYBOARD_BUFFER_H_
