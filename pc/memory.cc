#include "pc/memory.h"

#include <algorithm>
#include <cstring>

#include "pc/assert.h"

namespace pc {

void Memory::NoteWritten(uint32_t linear, uint32_t count) {
  if (count == 0) return;
  for (uint32_t page = linear / kPageSize;
       page <= (linear + count - 1) / kPageSize; ++page) {
    written_[page] = true;
  }
}

void Memory::Fill(uint32_t linear, const uint8_t* pattern, uint32_t size,
                  uint32_t count) {
  linear &= kMask;
  const uint32_t total = size * count;
  if (linear + total > kSize) {
    // Past the end of the address space: byte by byte, wrapping.
    for (uint32_t i = 0; i < total; ++i) Write(linear + i, pattern[i % size]);
    return;
  }
  if (total == 0) return;
  NoteWritten(linear, total);
  uint8_t* at = bytes_ + linear;
  std::memcpy(at, pattern, size);
  // What is filled so far copied after itself, doubling each time.
  for (uint32_t done = size; done < total; done *= 2) {
    std::memcpy(at + done, at, std::min(done, total - done));
  }
}

void Memory::Copy(uint32_t to, uint32_t from, uint32_t count) {
  to &= kMask;
  from &= kMask;
  DOSUTILS_ASSERT(to <= from || to >= from + count);
  if (to + count > kSize || from + count > kSize) {
    for (uint32_t i = 0; i < count; ++i) Write(to + i, Read(from + i));
    return;
  }
  NoteWritten(to, count);
  std::memmove(bytes_ + to, bytes_ + from, count);
}

void Memory::Clear() {
  for (int page = 0; page < kPageCount; ++page) {
    if (!written_[page]) continue;
    std::memset(bytes_ + page * kPageSize, 0, kPageSize);
    written_[page] = false;
  }
}

int Memory::pages_written() const {
  return static_cast<int>(std::count(written_, written_ + kPageCount, true));
}

}  // namespace pc
