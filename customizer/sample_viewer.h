#ifndef CUSTOMIZER_SAMPLE_VIEWER_H_
#define CUSTOMIZER_SAMPLE_VIEWER_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <vector>

#include "customizer/config_block.h"

namespace customizer {

// A made-up viewer executable for trying out and testing the customizer. It
// holds filler bytes, followed by the signature, three bytes and a
// configuration block. Nothing in it comes from a real viewer program.
struct SampleViewer {
  static constexpr uint32_t SIGNATURE_OFFSET = 23456;
  static constexpr uint32_t FILE_SIZE = 40960;

  uint32_t signature_offset = SIGNATURE_OFFSET;
  uint32_t file_size = FILE_SIZE;
  std::array<uint8_t, 3> viewer_bytes = {0x01, 0x0C, 0x00};
  ConfigBlock block = sample_block();

  // Returns a block with yellow on blue, black on grey, white on red, a
  // blue border on entry, a black border on exit and grey on black at exit,
  // and with the keys F1..F10 in command order.
  static ConfigBlock sample_block();
};

// Returns filler byte n of a sample file. The filler varies as code does
// but never holds 20h, so the signature, which starts with a blank, cannot
// appear in it by chance.
uint8_t filler_byte(uint64_t n);

// Returns the whole file. The signature and what follows it are cut off
// where the file ends.
std::vector<uint8_t> make_viewer_image(const SampleViewer& viewer);

// Writes size bytes for timing the search: varied bytes, including blanks,
// with a near miss of the signature (its last letter changed) every 4 KiB.
// A real signature turns up by chance only with a probability of about
// size / 2^96, so check the file before relying on its absence.
bool write_search_benchmark_data(std::ostream& out, uint64_t size);

}  // namespace customizer

#endif  // CUSTOMIZER_SAMPLE_VIEWER_H_
