#include "customizer/sample_viewer.h"

#include <algorithm>

namespace customizer {

ConfigBlock SampleViewer::sample_block() {
  ConfigBlock block{};
  block.normal_attr = 0x1E;
  block.title_attr = 0x70;
  block.fkey_attr = 0x4F;
  block.entry_border = 0x01;
  block.exit_border = 0x00;
  block.exit_attr = 0x07;
  // Command i gets key i + 1 and data bytes of its own, so entries that change places can be told
  // apart: command 9 has key 10 and the bytes 44 00 89 90 E8 3F.
  for (int i = 0; i < COMMAND_COUNT; ++i) {
    KeyEntry& entry = block.keys[i];
    entry.key_number = static_cast<uint8_t>(i + 1);
    const uint8_t n = static_cast<uint8_t>(i);
    entry.entry_data = {
        static_cast<uint8_t>(0x3B + n), 0x00, static_cast<uint8_t>(0x80 | n),
        static_cast<uint8_t>(0x10 * n), 0xE8, static_cast<uint8_t>(7 * n)};
  }
  return block;
}

namespace {

// A few rounds of an integer hash give varied bytes that do not repeat
// anywhere nearby.
uint8_t hash_byte(uint64_t n) {
  uint64_t x = n * 0x9E3779B97F4A7C15ull;
  x ^= x >> 29;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 32;
  return static_cast<uint8_t>(x);
}

}  // namespace

uint8_t filler_byte(uint64_t n) {
  uint8_t b = hash_byte(n);
  return b == 0x20 ? 0x21 : b;
}

std::vector<uint8_t> make_viewer_image(const SampleViewer& viewer) {
  std::vector<uint8_t> image(viewer.file_size);
  for (uint32_t n = 0; n < viewer.file_size; ++n) image[n] = filler_byte(n);
  if (viewer.file_size >= 2) {
    image[0] = 'M';  // a DOS executable's first two bytes
    image[1] = 'Z';
  }
  std::vector<uint8_t> tail(CONFIG_SIGNATURE.begin(), CONFIG_SIGNATURE.end());
  tail.insert(tail.end(), viewer.viewer_bytes.begin(),
              viewer.viewer_bytes.end());
  const size_t block_at = tail.size();
  tail.resize(block_at + CONFIG_BLOCK_SIZE);
  encode_config_block(viewer.block, tail.data() + block_at);
  for (size_t i = 0; i < tail.size(); ++i) {
    // Summed in 64 bits: with an offset of FFFFFFFFh a 32-bit sum would wrap to 0 at i = 1 and
    // overwrite the start of the image instead of being cut off.
    uint64_t at = uint64_t{viewer.signature_offset} + i;
    if (at < image.size()) image[at] = tail[i];
  }
  return image;
}

bool write_search_benchmark_data(std::ostream& out, uint64_t size) {
  constexpr size_t NEAR_MISS_EVERY = 4096;
  std::vector<char> chunk(1 << 20);  // a multiple of NEAR_MISS_EVERY
  for (uint64_t done = 0; done < size && out;) {
    size_t n =
        static_cast<size_t>(std::min<uint64_t>(chunk.size(), size - done));
    for (size_t i = 0; i < n; ++i)
      chunk[i] = static_cast<char>(hash_byte(done + i));
    // Near misses sit at 100, 4196 and so on. A chunk is 256 times 4096 bytes, so the spacing
    // carries on across chunks; a last chunk under 112 bytes gets none.
    for (size_t at = 100; at + SIGNATURE_SIZE <= n; at += NEAR_MISS_EVERY) {
      std::copy(CONFIG_SIGNATURE.begin(), CONFIG_SIGNATURE.end(),
                chunk.begin() + at);
      chunk[at + SIGNATURE_SIZE - 1] = 'x';
    }
    out.write(chunk.data(), static_cast<std::streamsize>(n));
    done += n;
  }
  return static_cast<bool>(out);
}

}  // namespace customizer
