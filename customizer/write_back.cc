#include "customizer/write_back.h"

#include <algorithm>
#include <array>

#include "customizer/messages.h"
#include "pc/assert.h"

namespace customizer {
namespace {

// The number of bytes from the signature to the end of the block.
constexpr size_t FOUND_SIZE = SIGNATURE_TO_BLOCK + CONFIG_BLOCK_SIZE;

// Returns true when the file at the name is still the open file and still
// holds what the search read there (see write_back). The name and the
// length are checked last, just before the write.
bool unchanged_since_search(ProgramFile& file, const SearchResult& found,
                            const Window& window) {
  pc::Dos& dos = file.dos();
  pc::FileError error;
  const size_t from = found.block_index - SIGNATURE_TO_BLOCK;
  const uint32_t signature_pos =
      found.search_position + static_cast<uint32_t>(from);
  pc::FileInfo open_file;
  std::array<uint8_t, FOUND_SIZE> on_disk{};
  size_t got = 0;
  if (!dos.Stat(file.handle(), &open_file, &error) ||
      !dos.ReadAt(file.handle(), signature_pos, on_disk.data(), on_disk.size(),
                  &got, &error) ||
      got != on_disk.size() ||
      !std::equal(on_disk.begin(), on_disk.end(), window.begin() + from)) {
    return false;
  }
  pc::FileInfo named_file;
  return dos.Stat(file.name(), &named_file, &error) &&
         pc::SameFile(open_file, named_file) &&
         named_file.size >= uint64_t{signature_pos} + FOUND_SIZE;
}

}  // namespace

WriteBackStatus write_back(ProgramFile& file, const SearchResult& found,
                           Window& window, const ConfigBlock& block,
                           LockWait& wait) {
  DOSUTILS_ASSERT(found.status == SearchStatus::FOUND &&
                  found.block_index >= SIGNATURE_TO_BLOCK &&
                  found.block_index + CONFIG_BLOCK_SIZE <= WINDOW_SIZE);
  DOSUTILS_ASSERT(
      std::equal(CONFIG_SIGNATURE.begin(), CONFIG_SIGNATURE.end(),
                 window.begin() + (found.block_index - SIGNATURE_TO_BLOCK)));
  const uint32_t block_pos =
      found.search_position + static_cast<uint32_t>(found.block_index);
  pc::Dos& dos = file.dos();
  pc::FileError error;
  WriteBackStatus status = WriteBackStatus::REWRITE_FAILED;
  const LockResult lock = wait.lock_whole(file.handle());
  if (lock == LockResult::TIMED_OUT) {
    status = WriteBackStatus::LOCK_TIMED_OUT;
  } else if (lock == LockResult::GAVE_UP) {
    status = WriteBackStatus::GAVE_UP;
  } else if (lock == LockResult::LOCKED || lock == LockResult::NO_LOCKS) {
    if (!unchanged_since_search(file, found, window)) {
      // Nothing is written.
    } else if (!dos.Seek(file.handle(), block_pos, &error)) {
      // The file pointer is moved to the block, as before any DOS write.
      // The write itself is positioned, so it lands at the block whatever
      // moves the pointer.
      status = WriteBackStatus::SEEK_FAILED;
    } else {
      uint8_t* bytes = window.data() + found.block_index;
      encode_config_block(block, bytes);
      // The status is UPDATED only once the bytes have reached the file and
      // the file has closed cleanly.
      if (dos.WriteAt(file.handle(), block_pos, bytes, CONFIG_BLOCK_SIZE,
                      &error) &&
          dos.Commit(file.handle(), &error)) {
        status = WriteBackStatus::UPDATED;
      }
    }
    // Closing the file also releases the lock, so a failure here loses
    // nothing.
    if (lock == LockResult::LOCKED) {
      (void)dos.Unlock(file.handle(), 0, pc::Dos::kWholeFile, &error);
    }
  }
  const bool closed = file.close();
  if (status == WriteBackStatus::UPDATED && !closed) {
    status = WriteBackStatus::REWRITE_FAILED;
  }
  return status;
}

std::string_view write_back_message(WriteBackStatus status) {
  switch (status) {
    case WriteBackStatus::UPDATED:
      return UPDATED;
    case WriteBackStatus::SEEK_FAILED:
      return SEEK_WRITE_ERROR;
    case WriteBackStatus::GAVE_UP:
      return {};
    case WriteBackStatus::REWRITE_FAILED:
    case WriteBackStatus::LOCK_TIMED_OUT:
      break;
  }
  return REWRITE_ERROR;
}

}  // namespace customizer
