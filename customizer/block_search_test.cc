#include "customizer/block_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "customizer/sample_viewer.h"
#include "customizer/testing/reference_search.h"
#include "pc/testing/faulty_file_system.h"
#include "pc/testing/headless.h"
#include "pc/testing/mem_file_system.h"

namespace customizer {
namespace {

using testing::BadRange;
using testing::reference_search;
using testing::with_signatures;

struct Outcome {
  SearchResult result;
  Window window{};
};

Outcome search(pc::FileSystem& files, const std::string& name,
               size_t read_ahead = 0) {
  pc::HeadlessFrontEnd front;
  pc::Dos dos(files, front);
  int handle = -1;
  pc::FileError error;
  EXPECT_TRUE(dos.Open(name, pc::OpenMode::kUpdate, &handle, &error));
  Outcome out;
  out.result = search_config_block(dos, handle, out.window, read_ahead);
  return out;
}

Outcome search(const std::vector<uint8_t>& file, size_t read_ahead = 0) {
  pc::MemFileSystem files;
  files.Put("PZ.EXE", file);
  return search(files, "PZ.EXE", read_ahead);
}

// The edge cases. Each case is a file and tells where the signature is
// found, if anywhere: the window that finds it and the position in that
// window.
TEST(BlockSearchTest, EdgeCases) {
  constexpr uint64_t WINDOW_0 = SEARCH_START;
  constexpr uint64_t WINDOW_1 = SEARCH_START + WINDOW_STEP;
  struct Case {
    const char* name;
    size_t size;
    std::vector<uint64_t> signatures;
    std::optional<uint64_t> window;
    uint64_t position;
  };
  const Case cases[] = {
      {"at 10240 exactly", 40000, {WINDOW_0}, WINDOW_0, 0},
      {"one window only, found at its start",
       WINDOW_0 + WINDOW_SIZE,
       {WINDOW_0},
       WINDOW_0,
       0},
      {"one window only, past its tried positions",
       WINDOW_0 + WINDOW_SIZE,
       {WINDOW_0 + 1950},
       {},
       0},
      {"shorter than one window",
       WINDOW_0 + WINDOW_SIZE - 1,
       {WINDOW_0},
       {},
       0},
      {"at the last tried position", 40000, {WINDOW_0 + 1949}, WINDOW_0, 1949},
      {"at the last tried position of the last window",
       WINDOW_0 + 1949 + 99,
       {WINDOW_0 + 1949},
       WINDOW_0,
       1949},
      {"at position 1950: the next window",
       40000,
       {WINDOW_0 + 1950},
       WINDOW_1,
       50},
      {"in the overlap: the earlier window",
       40000,
       {WINDOW_0 + 1920},
       WINDOW_0,
       1920},
      {"before 10240", 40000, {5000}, {}, 0},
      {"straddling 10240", 40000, {WINDOW_0 - 1}, {}, 0},
      {"two: the lower offset wins",
       40000,
       {30000, 25000},
       WINDOW_0 + 7 * WINDOW_STEP,
       1460},
      {"two in one window",
       40000,
       {WINDOW_0 + 700, WINDOW_0 + 100},
       WINDOW_0,
       100},
      {"followed by 86 bytes only",
       WINDOW_1 + 1949 + 98,
       {WINDOW_1 + 1949},
       {},
       0},
      {"none at all", 40000, {}, {}, 0},
      {"cut off by the end of the file", 40000, {40000 - 6}, {}, 0},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> file = with_signatures(c.size, c.signatures);
    Outcome out = search(file);
    if (!c.window) {
      EXPECT_EQ(out.result.status, SearchStatus::READ_FAILED) << c.name;
      EXPECT_EQ(reference_search(file), std::nullopt) << c.name;
      continue;
    }
    ASSERT_EQ(out.result.status, SearchStatus::FOUND) << c.name;
    EXPECT_EQ(out.result.search_position, *c.window) << c.name;
    EXPECT_EQ(out.result.block_index, c.position + SIGNATURE_TO_BLOCK)
        << c.name;
    EXPECT_EQ(reference_search(file), *c.window + c.position) << c.name;
    EXPECT_EQ(
        0, std::memcmp(out.window.data(), file.data() + *c.window, WINDOW_SIZE))
        << c.name;
  }
}

TEST(BlockSearchTest, BlockAtTheLastPositionEndsEightBytesBeforeTheWindowEnd) {
  SampleViewer viewer;
  viewer.signature_offset = SEARCH_START + 1949;
  Outcome out = search(make_viewer_image(viewer));
  ASSERT_EQ(out.result.status, SearchStatus::FOUND);
  EXPECT_EQ(out.result.block_index + CONFIG_BLOCK_SIZE, WINDOW_SIZE - 8);
  ConfigBlock block =
      decode_config_block(out.window.data() + out.result.block_index);
  EXPECT_EQ(0, std::memcmp(&block, &viewer.block, CONFIG_BLOCK_SIZE));
}

// A search of random files with several read-ahead sizes agrees with the
// plain window-by-window search. In half of the files, a range of bytes
// cannot be read.
TEST(BlockSearchTest, AgreesWithThePlainSearch) {
  std::mt19937 random(1234);
  for (int round = 0; round < 300; ++round) {
    size_t size = std::uniform_int_distribution<size_t>(8000, 40000)(random);
    std::vector<uint64_t> at;
    int count = std::uniform_int_distribution<int>(0, 3)(random);
    for (int i = 0; i < count; ++i) {
      // Each signature starts at 9000 or later, or at the end of the file
      // or later when the file is shorter.
      at.push_back(std::uniform_int_distribution<uint64_t>(
          std::min<uint64_t>(9000, size), size + 20)(random));
    }
    std::vector<uint8_t> file = with_signatures(size, at);
    // A broken signature goes 20 bytes before each real one.
    for (uint64_t a : at) {
      if (a >= 20 && a - 20 + 12 <= size) {
        file[a - 20] = ' ';
        file[a - 19] = 'V';
      }
    }
    BadRange bad;
    if (round % 2 == 1) {
      bad.begin = std::uniform_int_distribution<uint64_t>(0, size)(random);
      bad.end =
          bad.begin + std::uniform_int_distribution<uint64_t>(1, 3000)(random);
    }
    std::optional<uint64_t> expected = reference_search(file, bad);
    for (size_t read_ahead :
         {WINDOW_SIZE, size_t{2500}, size_t{4000}, size_t{65536}}) {
      pc::MemFileSystem mem;
      mem.Put("PZ.EXE", file);
      pc::FaultyFileSystem faults(mem);
      if (bad.end != 0)
        faults.FailReadsTouching(bad.begin, bad.end, pc::FileError::kHardData);
      Outcome out = search(faults, "PZ.EXE", read_ahead);
      if (!expected) {
        EXPECT_EQ(out.result.status, SearchStatus::READ_FAILED) << round;
        continue;
      }
      ASSERT_EQ(out.result.status, SearchStatus::FOUND)
          << round << " " << read_ahead;
      EXPECT_EQ(out.result.search_position + out.result.block_index -
                    SIGNATURE_TO_BLOCK,
                *expected)
          << round << " " << read_ahead;
      EXPECT_EQ(0, std::memcmp(out.window.data(),
                               file.data() + out.result.search_position,
                               WINDOW_SIZE));
    }
  }
}

// Failed reads and seeks. Only a window that cannot itself be read or
// sought to ends the search, wherever the read-ahead failed.
TEST(BlockSearchTest, FailuresCountOnlyInTheWindowThatFails) {
  constexpr uint64_t WINDOW_10 =
      SEARCH_START + 10 * WINDOW_STEP;  // the window that holds offset 30000
  struct Case {
    const char* name;
    uint64_t signature;
    std::function<void(pc::FaultyFileSystem&)> plant;
    SearchStatus status;
    uint64_t window;  // for FOUND, the window that found it
  };
  const Case cases[] = {
      {"a bad byte past the block's window", SEARCH_START,
       [](pc::FaultyFileSystem& f) {
         f.FailReadsTouching(60000, 60001, pc::FileError::kHardData);
       },
       SearchStatus::FOUND, SEARCH_START},
      {"a bad byte in the block's window, after the block", SEARCH_START,
       [](pc::FaultyFileSystem& f) {
         f.FailReadsTouching(SEARCH_START + 2000, SEARCH_START + 2001,
                             pc::FileError::kHardData);
       },
       SearchStatus::READ_FAILED, 0},
      {"a bad byte in an earlier window", 30000,
       [](pc::FaultyFileSystem& f) {
         f.FailReadsTouching(12000, 12001, pc::FileError::kHardData);
       },
       SearchStatus::READ_FAILED, 0},
      {"a bad byte just past the block's window", 30000,
       [](pc::FaultyFileSystem& f) {
         f.FailReadsTouching(WINDOW_10 + WINDOW_SIZE,
                             WINDOW_10 + WINDOW_SIZE + 1,
                             pc::FileError::kHardData);
       },
       SearchStatus::FOUND, WINDOW_10},
      {"a bad byte at the end of the block's window", 30000,
       [](pc::FaultyFileSystem& f) {
         f.FailReadsTouching(WINDOW_10 + WINDOW_SIZE - 1,
                             WINDOW_10 + WINDOW_SIZE, pc::FileError::kHardData);
       },
       SearchStatus::READ_FAILED, 0},
      {"one failed read", 30000,
       [](pc::FaultyFileSystem& f) {
         f.FailAt(pc::FileOp::kRead, 1, pc::FileError::kHardData);
       },
       SearchStatus::FOUND, WINDOW_10},
      {"one failed seek", 30000,
       [](pc::FaultyFileSystem& f) {
         f.FailAt(pc::FileOp::kSeek, 1, pc::FileError::kFileSystem);
       },
       SearchStatus::FOUND, WINDOW_10},
      {"the window's own seek fails too", 30000,
       [](pc::FaultyFileSystem& f) {
         f.FailAt(pc::FileOp::kSeek, 1, pc::FileError::kFileSystem);
         f.FailAt(pc::FileOp::kSeek, 2, pc::FileError::kFileSystem);
       },
       SearchStatus::SEEK_FAILED, 0},
  };
  for (const Case& c : cases) {
    pc::MemFileSystem mem;
    mem.Put("PZ.EXE", with_signatures(200000, {c.signature}));
    pc::FaultyFileSystem faults(mem);
    c.plant(faults);
    Outcome out = search(faults, "PZ.EXE");
    EXPECT_TRUE(faults.fault_hit()) << c.name;
    ASSERT_EQ(out.result.status, c.status) << c.name;
    if (c.status == SearchStatus::FOUND) {
      EXPECT_EQ(out.result.search_position, c.window) << c.name;
      EXPECT_EQ(out.result.search_position + out.result.block_index -
                    SIGNATURE_TO_BLOCK,
                c.signature)
          << c.name;
    }
  }
}

// A file that never ends and never holds the signature, as a device would.
class EndlessFiles : public pc::FileSystem {
 public:
  class Endless : public pc::File {
   public:
    bool Seek(uint32_t, pc::FileError*) override { return true; }
    bool Read(uint8_t* buffer, size_t count, size_t* got,
              pc::FileError*) override {
      std::memset(buffer, 0, count);
      *got = count;
      return true;
    }
    bool Write(const uint8_t*, size_t, pc::FileError*) override { return true; }
    bool ReadAt(uint32_t, uint8_t* buffer, size_t count, size_t* got,
                pc::FileError* error) override {
      return Read(buffer, count, got, error);
    }
    bool WriteAt(uint32_t, const uint8_t*, size_t, pc::FileError*) override {
      return true;
    }
    bool Lock(uint32_t, uint32_t, pc::FileError*) override { return true; }
    bool Unlock(uint32_t, uint32_t, pc::FileError*) override { return true; }
    bool Commit(pc::FileError*) override { return true; }
    bool Stat(pc::FileInfo*, pc::FileError*) override { return true; }
    bool Close(pc::FileError*) override { return true; }
  };
  std::unique_ptr<pc::File> Open(const std::string&, pc::OpenMode,
                                 pc::FileError*) override {
    return std::make_unique<Endless>();
  }
  bool Delete(const std::string&, pc::FileError*) override { return false; }
  bool Stat(const std::string&, pc::FileInfo*, pc::FileError*) override {
    return true;
  }
};

TEST(BlockSearchTest, EndsAtTheLastWindowA32BitOffsetReaches) {
  EndlessFiles endless;
  EXPECT_EQ(search(endless, "endless", 1 << 20).result.status,
            SearchStatus::READ_FAILED);
}

}  // namespace
}  // namespace customizer
