#include "customizer/sample_viewer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>

#include "customizer/testing/reference_search.h"

namespace customizer {
namespace {

TEST(SampleViewerTest, SignatureThreeBytesAndBlockAtTheirPlaces) {
  SampleViewer viewer;
  std::vector<uint8_t> image = make_viewer_image(viewer);
  ASSERT_EQ(image.size(), SampleViewer::FILE_SIZE);
  EXPECT_GE(SampleViewer::SIGNATURE_OFFSET, SEARCH_START);
  EXPECT_EQ(testing::reference_search(image), SampleViewer::SIGNATURE_OFFSET);
  const uint8_t* at = image.data() + SampleViewer::SIGNATURE_OFFSET;
  EXPECT_TRUE(std::equal(CONFIG_SIGNATURE.begin(), CONFIG_SIGNATURE.end(), at));
  EXPECT_TRUE(std::equal(viewer.viewer_bytes.begin(), viewer.viewer_bytes.end(),
                         at + 12));
  ConfigBlock block = decode_config_block(at + SIGNATURE_TO_BLOCK);
  EXPECT_EQ(0, std::memcmp(&block, &viewer.block, CONFIG_BLOCK_SIZE));
  for (int i = 0; i < COMMAND_COUNT; ++i)
    EXPECT_EQ(block.keys[i].key_number, i + 1);
  EXPECT_EQ(block.normal_attr, 0x1E);
  // There is only the one signature, since the filler around it holds no
  // blank at all.
  image.erase(image.begin() + SampleViewer::SIGNATURE_OFFSET,
              image.begin() + SampleViewer::SIGNATURE_OFFSET + 91);
  // The 91 bytes taken out are 12 of signature, 3 viewer bytes and the 76-byte block. The block
  // has to go too: the entry data of command 2 holds a 20h (10h * 2).
  EXPECT_EQ(std::count(image.begin(), image.end(), 0x20), 0);
}

TEST(SampleViewerTest, SearchDataHoldsNearMissesOnly) {
  std::ostringstream out;
  // 3 MiB makes three full chunks in the writer, so the search below also crosses the borders
  // between chunks.
  ASSERT_TRUE(write_search_benchmark_data(out, 3 << 20));
  std::string data = out.str();
  ASSERT_EQ(data.size(), 3u << 20);
  std::string signature(CONFIG_SIGNATURE.begin(), CONFIG_SIGNATURE.end());
  EXPECT_EQ(data.find(signature), std::string::npos);
  EXPECT_EQ(data.substr(100, 12), " Velmar Oskx");
  EXPECT_NE(data.find(' ', 200), std::string::npos);
}

}  // namespace
}  // namespace customizer
