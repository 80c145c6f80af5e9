#include "customizer/window_reader.h"

#include <algorithm>

#include "customizer/config_block.h"

namespace customizer {

WindowReader::WindowReader(pc::Dos& dos, int handle, size_t read_ahead)
    : dos_(dos), handle_(handle), buffer_(std::max(read_ahead, WINDOW_SIZE)) {}

WindowReader::Status WindowReader::read(uint32_t offset, const uint8_t** window) {
  // Served from the block read last when the window lies wholly inside it;
  // a block shorter than the buffer ends at the end of the file.
  bool inside = filled_ != 0 && offset >= start_ &&
                uint64_t{offset} + WINDOW_SIZE <= uint64_t{start_} + filled_;
  if (!inside) {
    filled_ = 0;
    pc::FileError error;
    if (!dos_.Seek(handle_, offset, &error)) return Status::kSeekFailed;
    size_t got = 0;
    if (!dos_.Read(handle_, buffer_.data(), buffer_.size(), &got, &error)) {
      return Status::kReadFailed;
    }
    start_ = offset;
    filled_ = got;
    if (filled_ < WINDOW_SIZE) return Status::kReadFailed;
  }
  *window = buffer_.data() + (offset - start_);
  return Status::kOk;
}

}  // namespace customizer
