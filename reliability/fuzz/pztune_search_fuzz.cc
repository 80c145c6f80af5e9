// PZTUNE's search for the configuration block on any file contents: the
// same match offset (or none) as a plain search written from the window
// rules, and on a match the window holds the file's bytes there with the
// block inside it.
//
// Input (so that signatures land near window edges often):
//   bytes 0-1: the file's length, 9000 plus the value modulo 16384
//   byte 2: the filler byte; byte 3: the read-ahead choice
//   then records of three bytes: a position (two bytes, from 10176 on,
//   modulo 12288) and what is put there: low nibble 0-7 the signature,
//   8-11 the signature with one byte changed (which one: high nibble), 12-15
//   the first 1 to 11 bytes of it (how many: high nibble)
//   then, after a record that does not fit, bytes copied from 10200 on
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "customizer/block_search.h"
#include "customizer/config_block.h"
#include "pc/dos.h"
#include "pc/testing/headless.h"
#include "pc/testing/mem_file_system.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "search: %s\n", what);
  std::abort();
}

// The signature's text, written out here again rather than taken from the
// program.
const std::string kSignature = " Velmar Osko";

// Windows of 2048 bytes from offset 10240 on, 1900 bytes apart; in each,
// the signature is tried at positions 0 to 1949; a window that does not fit
// in the file ends the search. The match's offset, and its window's.
struct Match {
  size_t offset;
  size_t window;
};
std::optional<Match> ReferenceSearch(const std::vector<uint8_t>& file) {
  for (size_t start = 10240; start + 2048 <= file.size(); start += 1900) {
    for (size_t i = 0; i < 1950; ++i) {
      bool match = true;
      for (size_t j = 0; j < kSignature.size(); ++j) {
        if (file[start + i + j] != static_cast<uint8_t>(kSignature[j])) {
          match = false;
          break;
        }
      }
      if (match) return Match{start + i, start};
    }
  }
  return std::nullopt;
}

std::vector<uint8_t> FileOf(const uint8_t* data, size_t size,
                            size_t* read_ahead) {
  static constexpr size_t kReadAheads[] = {0,    2048, 2049,  3999,
                                           4096, 6000, 65536, 100000};
  const size_t length = 9000 + ((data[0] << 8) | data[1]) % 16384;
  std::vector<uint8_t> file(length, data[2]);
  *read_ahead = kReadAheads[data[3] % 8];
  size_t p = 4;
  for (; p + 3 <= size; p += 3) {
    const size_t at = 10176 + ((data[p] << 8) | data[p + 1]) % 12288;
    const uint8_t kind = data[p + 2];
    std::string text = kSignature;
    const int low = kind & 0x0F;
    const int high = kind >> 4;
    if (low >= 12) {
      text.resize(1 + high % 11);
    } else if (low >= 8) {
      text[high % 12] ^= static_cast<char>(low == 8 ? 0x20 : 0x01);
    }
    if (at + text.size() > length) break;
    std::copy(text.begin(), text.end(),
              file.begin() + static_cast<std::ptrdiff_t>(at));
  }
  for (size_t i = 0; p < size && 10200 + i < length; ++i, ++p)
    file[10200 + i] = data[p];
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  size_t read_ahead = 0;
  const std::vector<uint8_t> file = FileOf(data, size, &read_ahead);

  pc::MemFileSystem files;
  files.Put("PZ.EXE", file);
  pc::HeadlessFrontEnd front;
  pc::Dos dos(files, front);
  int handle = -1;
  pc::FileError error;
  if (!dos.Open("PZ.EXE", pc::OpenMode::kUpdate, &handle, &error))
    Fail("open failed");
  customizer::Window window{};
  const customizer::SearchResult found =
      customizer::search_config_block(dos, handle, window, read_ahead);
  // Only the search is under test, and nothing was written through the
  // handle, so its close cannot lose data.
  (void)dos.Close(handle, &error);

  const std::optional<Match> expected = ReferenceSearch(file);
  if (!expected) {
    if (found.status != customizer::SearchStatus::READ_FAILED)
      Fail("found a block that is not there");
    return 0;
  }
  if (found.status != customizer::SearchStatus::FOUND) Fail("missed the block");
  const size_t match = found.search_position + found.block_index - 15;
  if (match != expected->offset) Fail("found the block at another offset");
  if (found.search_position != expected->window)
    Fail("found it in another window");
  if (found.block_index < 15 || found.block_index + 76 > 2048)
    Fail("block outside the window");
  if (!std::equal(window.begin(), window.end(),
                  file.begin() + found.search_position)) {
    Fail("the window does not hold the file's bytes");
  }
  return 0;
}
