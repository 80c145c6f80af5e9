#ifndef CUSTOMIZER_WINDOW_READER_H_
#define CUSTOMIZER_WINDOW_READER_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pc/dos.h"

namespace customizer {

// Gives the search its windows of WINDOW_SIZE bytes from an open file. A
// window is had exactly when seeking to its offset and reading WINDOW_SIZE
// bytes there would give them all; to save calls, the reader reads ahead in
// blocks of read_ahead bytes and serves the windows that lie inside.
class WindowReader {
 public:
  enum class Status { kOk, kSeekFailed, kReadFailed };

  static constexpr size_t kDefaultReadAhead = 64 * 1024;

  // read_ahead is at least WINDOW_SIZE.
  WindowReader(pc::Dos& dos, int handle, size_t read_ahead = kDefaultReadAhead);

  // Sets *window to the WINDOW_SIZE bytes at offset, valid until the next
  // call. kReadFailed when they cannot all be read (the end of the file
  // comes first, or the read fails).
  Status read(uint32_t offset, const uint8_t** window);

 private:
  pc::Dos& dos_;
  int handle_;
  std::vector<uint8_t> buffer_;
  uint32_t start_ = 0;  // file offset of buffer_[0]
  size_t filled_ = 0;   // bytes of buffer_ read from the file
};

}  // namespace customizer

#endif  // CUSTOMIZER_WINDOW_READER_H_
