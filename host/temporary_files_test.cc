/*
 * Exercises the registry of temporary files with real files in a scratch folder. The registry's
 * slots are global to the process and outlast a single test, so the fixture empties them after
 * each one. Both tests count on starting with free slots.
 */
#include "host/temporary_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "host/testing/scratch_folder.h"

namespace pc {
namespace {

namespace fs = std::filesystem;

class TemporaryFilesTest : public ::testing::Test {
 protected:
  // Runs before folder_ is destroyed, so the registered paths are unlinked while their folder is
  // still there.
  void TearDown() override { RemoveTemporaryFiles(); }
  std::string Make(const std::string& name) {
    std::string path = (dir_ / name).string();
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (f) std::fclose(f);
    return path;
  }
  testing::ScratchFolder folder_{"temporary_files_test"};
  const fs::path dir_ = folder_.path();
};

TEST_F(TemporaryFilesTest, RemoveUnlinksRegisteredFilesOnly) {
  std::string kept = Make("kept");
  std::string renamed = Make("renamed");
  std::string pending = Make("pending");
  // Releasing only forgets the path, so the file itself has to survive the removal below.
  ReleaseTemporaryFile(RegisterTemporaryFile(renamed));
  int slot = RegisterTemporaryFile(pending);
  ASSERT_GE(slot, 0);
  RemoveTemporaryFiles();
  EXPECT_TRUE(fs::exists(kept));
  EXPECT_TRUE(fs::exists(renamed));
  EXPECT_FALSE(fs::exists(pending));
  // The slot is free again, and a second removal unlinks nothing new.
  std::string later = Make("pending");
  RemoveTemporaryFiles();
  EXPECT_TRUE(fs::exists(later));
}

TEST_F(TemporaryFilesTest, SlotsRunOutAndComeBack) {
  std::vector<int> slots;
  for (int i = 0; i < kMaxTemporaryFiles; ++i) {
    slots.push_back(RegisterTemporaryFile(Make("f" + std::to_string(i))));
    EXPECT_GE(slots.back(), 0);
  }
  EXPECT_EQ(RegisterTemporaryFile(Make("one-too-many")), -1);
  ReleaseTemporaryFile(slots[3]);
  // Registration takes the lowest free slot, and slots[3] is the only one free here.
  EXPECT_EQ(RegisterTemporaryFile(Make("again")), slots[3]);
  EXPECT_EQ(RegisterTemporaryFile(std::string(kMaxTemporaryPath, 'x')), -1);
  EXPECT_EQ(RegisterTemporaryFile(""), -1);
}

}  // namespace
}  // namespace pc
