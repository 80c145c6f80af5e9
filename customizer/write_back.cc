#include "customizer/write_back.h"

#include <array>

#include "customizer/messages.h"

namespace customizer {
namespace {

// True when the file at the name still holds the found block: see
// write_back.
bool block_still_there(ProgramFile& file, uint64_t block_pos) {
  pc::Dos& dos = file.dos();
  pc::FileError error;
  pc::FileInfo open_file;
  pc::FileInfo named_file;
  if (!dos.Stat(file.handle(), &open_file, &error) ||
      !dos.Stat(file.name(), &named_file, &error) ||
      !pc::SameFile(open_file, named_file) ||
      open_file.size < block_pos + CONFIG_BLOCK_SIZE) {
    return false;
  }
  std::array<uint8_t, kSignatureSize> signature{};
  size_t got = 0;
  return dos.Seek(file.handle(),
                  static_cast<uint32_t>(block_pos - SIGNATURE_TO_BLOCK),
                  &error) &&
         dos.Read(file.handle(), signature.data(), signature.size(), &got,
                  &error) &&
         got == signature.size() && signature == CONFIG_SIGNATURE;
}

}  // namespace

WriteBackStatus write_back(ProgramFile& file, const SearchResult& found,
                           Window& window, const ConfigBlock& block) {
  const uint32_t block_pos =
      found.search_position + static_cast<uint32_t>(found.block_index);
  if (!block_still_there(file, block_pos)) {
    file.close();
    return WriteBackStatus::kRewriteFailed;
  }
  pc::FileError error;
  if (!file.dos().Seek(file.handle(), block_pos, &error)) {
    file.close();
    return WriteBackStatus::kSeekFailed;
  }
  uint8_t* bytes = window.data() + found.block_index;
  encode_config_block(block, bytes);
  // Updated only once the bytes have reached the file and it closed
  // cleanly.
  const bool written =
      file.dos().Write(file.handle(), bytes, CONFIG_BLOCK_SIZE, &error) &&
      file.dos().Commit(file.handle(), &error);
  const bool closed = file.close();
  return written && closed ? WriteBackStatus::kUpdated
                           : WriteBackStatus::kRewriteFailed;
}

std::string_view write_back_message(WriteBackStatus status) {
  switch (status) {
    case WriteBackStatus::kUpdated:
      return kUpdated;
    case WriteBackStatus::kSeekFailed:
      return kSeekWriteError;
    case WriteBackStatus::kRewriteFailed:
      break;
  }
  return kRewriteError;
}

}  // namespace customizer
