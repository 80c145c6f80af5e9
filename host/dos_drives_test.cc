// Tests DOS's file services on drives that hold the host's own files. Names
// stay in their drive's folder, links are followed as the host follows them,
// and the new files of a save and the locks work through drive names.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "host/host_file_system.h"
#include "host/testing/scratch_folder.h"
#include "pc/dos.h"
#include "pc/testing/headless.h"

namespace pc {
namespace {

namespace fs = std::filesystem;

constexpr int kA = 0;

// A fixture on the host's own files. A folder serves as drive A:, and it
// holds links to files and folders outside it.
class HostDrivesTest : public ::testing::Test {
 protected:
  HostDrivesTest() {
    fs::create_directory(a_ / "SUB");
    fs::create_directory(outside_ / "FAR");
    Write(outside_ / "OUT.SPC", "outside");
    fs::create_symlink(outside_ / "OUT.SPC", a_ / "LINK.SPC");
    fs::create_symlink(outside_ / "MADE.SPC", a_ / "DANGLING.SPC");
    fs::create_symlink(outside_ / "FAR", a_ / "FAR");
    FileError e;
    EXPECT_TRUE(dos_.MountDrive(kA, a_.string(), &e));
  }
  static void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string Contents(const fs::path& path) {
    return testing::ReadAll(path);
  }
  // Saves text the way the programs do: writes a new file beside the name,
  // then renames it over the name.
  bool Save(const std::string& name, const std::string& text, FileError* e) {
    int h = -1;
    std::string created;
    if (!dos_.CreateUnique(name, &h, &created, e)) return false;
    const bool written = dos_.Write(h, text, e) && dos_.Commit(h, e);
    return dos_.Close(h, e) && written && dos_.Rename(created, name, e);
  }
  // Returns every name under both folders, as "A/..." and "outside/...",
  // sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    const std::pair<const char*, fs::path> tops[] = {{"A/", a_},
                                                     {"outside/", outside_}};
    for (const auto& [top, dir] : tops) {
      for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        names.push_back(top + entry.path().lexically_relative(dir).string());
      }
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  testing::ScratchFolder a_folder_{"pc_drive_a"};
  testing::ScratchFolder outside_folder_{"pc_drive_outside"};
  const fs::path a_ = a_folder_.path();
  const fs::path outside_ = outside_folder_.path();
  HeadlessFrontEnd front_;
  HostFileSystem files_;
  Dos dos_{files_, front_};
};

TEST_F(HostDrivesTest, NamesStayInTheFolderAndLinksAreTheHosts) {
  FileError e = FileError::kNone;
  // C:NEW.SPC is NEW.SPC in the working folder, never a file with a colon.
  const fs::path before = fs::current_path();
  fs::current_path(a_ / "SUB");
  const bool saved = Save("C:NEW.SPC", "c", &e);
  fs::current_path(before);
  ASSERT_TRUE(saved);
  EXPECT_EQ(Contents(a_ / "SUB" / "NEW.SPC"), "c");

  ASSERT_TRUE(Save("A:SUB\\X.SPC", "x", &e));
  ASSERT_TRUE(dos_.ChangeDirectory("A:SUB", &e));
  ASSERT_TRUE(Save("A:..\\Y.SPC", "y", &e));
  // A link is followed as the host follows it, even to a file outside the
  // drive. The save replaces the file that the link leads to, or makes that
  // file, and keeps the link.
  ASSERT_TRUE(Save("A:\\link.spc", "through the link", &e));
  ASSERT_TRUE(Save("A:\\DANGLING.SPC", "made", &e));
  // ".." applies to the name, not to the link's target: FAR\.. is the root
  // of A:.
  ASSERT_TRUE(Save("A:\\FAR\\..\\Z.SPC", "z", &e));
  // Nothing above the root can be reached.
  EXPECT_FALSE(Save("A:..\\..\\W.SPC", "w", &e));
  EXPECT_EQ(e, FileError::kNotFound);

  EXPECT_EQ(Contents(outside_ / "OUT.SPC"), "through the link");
  EXPECT_EQ(Contents(outside_ / "MADE.SPC"), "made");
  EXPECT_EQ(Contents(a_ / "Z.SPC"), "z");
  EXPECT_EQ(Names(),
            (std::vector<std::string>{"A/DANGLING.SPC", "A/FAR", "A/LINK.SPC",
                                      "A/SUB", "A/SUB/NEW.SPC", "A/SUB/X.SPC",
                                      "A/Y.SPC", "A/Z.SPC", "outside/FAR",
                                      "outside/MADE.SPC", "outside/OUT.SPC"}));
  EXPECT_TRUE(fs::is_symlink(a_ / "LINK.SPC"));
  EXPECT_TRUE(fs::is_symlink(a_ / "DANGLING.SPC"));
}

// The next save of a name on a drive removes what a dead run left beside
// that name. A lock on a file opened by its drive name refuses another open
// file of the same file.
TEST_F(HostDrivesTest, LeftoversAndLocksByDriveNames) {
  Write(a_ / "SUB" / "X.SPC", "old");
  Write(a_ / "SUB" / "X.SPC~0badf00d", "left by a killed run");
  FileError e = FileError::kNone;
  ASSERT_TRUE(Save("a:sub\\x.spc", "new", &e));
  EXPECT_EQ(Names(), (std::vector<std::string>{
                         "A/DANGLING.SPC", "A/FAR", "A/LINK.SPC", "A/SUB",
                         "A/SUB/X.SPC", "outside/FAR", "outside/OUT.SPC"}));
  EXPECT_EQ(Contents(a_ / "SUB" / "X.SPC"), "new");

  int first = -1, second = -1;
  ASSERT_TRUE(dos_.Open("A:\\SUB\\X.SPC", OpenMode::kUpdate, &first, &e));
  ASSERT_TRUE(dos_.Open("A:SUB/x.spc", OpenMode::kUpdate, &second, &e));
  ASSERT_TRUE(dos_.Lock(first, 0, 1, &e));
  EXPECT_FALSE(dos_.Lock(second, 0, 1, &e));
  EXPECT_EQ(e, FileError::kInUse);
  EXPECT_TRUE(dos_.Close(first, &e));
  EXPECT_TRUE(dos_.Lock(second, 0, 1, &e));
  EXPECT_TRUE(dos_.Close(second, &e));
}

}  // namespace
}  // namespace pc
