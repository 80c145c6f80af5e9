#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "console/text_file.h"
#include "host/host_file_system.h"
#include "host/temporary_files.h"
#include "pc/machine.h"
#include "pc/testing/headless.h"

namespace console {
namespace {

namespace fs = std::filesystem;

// Tests channels on the files of the host, in a new folder that is drive
// A:.
class HostTextFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/console_text_file_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    pc::FileError error;
    ASSERT_TRUE(machine_.dos().MountDrive(0, dir_.string(), &error));
  }
  void TearDown() override { fs::remove_all(dir_); }
  // These return the path of a file in the folder on the host, and its DOS
  // name.
  std::string Path(const std::string& name) { return (dir_ / name).string(); }
  static std::string OnA(const std::string& name) { return "A:\\" + name; }
  std::string Contents(const std::string& name) {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path dir_;
  pc::HeadlessFrontEnd keys_;
  pc::HostFileSystem files_;
  pc::Machine machine_{pc::MachineConfig{}, keys_, files_};
  TextFile file_{machine_};
};

TEST_F(HostTextFileTest, WritesReadsAndDeletesAHostFileByItsPath) {
  TrapFileErrors(file_, true);
  file_.Assign(OnA("My Spec.spc"));  // The blank and the case are kept.
  file_.OpenForWriting();
  file_.WriteLine("300 ; Line Speed (Baud Rate) to be used?");
  file_.Close();
  ASSERT_EQ(file_.status(), kNoError);
  EXPECT_EQ(Contents("My Spec.spc"),
            "300 ; Line Speed (Baud Rate) to be used?\r\n\x1A");

  file_.OpenForReading();
  int16_t v = 0;
  EXPECT_TRUE(file_.ReadInteger(v));
  EXPECT_EQ(v, 300);
  file_.SkipLine();
  EXPECT_TRUE(file_.AtEndOfFile());
  file_.CloseAndDelete();
  EXPECT_EQ(file_.status(), kNoError);
  EXPECT_FALSE(fs::exists(Path("My Spec.spc")));
}

TEST_F(HostTextFileTest, FoldersAreRefusedAndKept) {
  fs::create_directory(Path("sub"));
  TrapFileErrors(file_, true);
  file_.Assign(OnA("sub"));
  file_.OpenForReading();
  EXPECT_EQ(file_.status(), kProtectedFile);
  TrapFileErrors(file_, true);
  file_.OpenForWriting();
  EXPECT_EQ(file_.status(), kProtectedFile);
  TrapFileErrors(file_, true);
  file_.CloseAndDelete();
  EXPECT_EQ(file_.status(), kProtectedFile);
  EXPECT_TRUE(fs::is_directory(Path("sub")));

  TrapFileErrors(file_, true);
  file_.Assign(OnA("none/A.SPC"));
  file_.OpenForReading();
  EXPECT_EQ(file_.status(), kFileNotFound);
}

TEST_F(HostTextFileTest, NulInAFolderTouchesNothing) {
  TrapFileErrors(file_, true);
  file_.Assign(OnA("nul.spc"));
  file_.OpenForWriting();
  file_.WriteLine("x");
  file_.CloseAndDelete();
  EXPECT_EQ(file_.status(), kNoError);
  EXPECT_TRUE(fs::is_empty(dir_));
}

// Each new file holds one of the few slots in the registry of the signal
// handler until it is renamed or removed. A run saves more times than there
// are slots, and each save must still succeed.
TEST_F(HostTextFileTest, EverySaveOfARunGivesItsSlotBack) {
  const int saves = 3 * pc::kMaxTemporaryFiles;
  for (int i = 0; i < saves; ++i) {
    const std::string what = "save " + std::to_string(i + 1);
    TrapFileErrors(file_, true);
    file_.Assign(OnA("A.SPC"));
    file_.OpenForWriting();
    file_.WriteDecimal(i);
    file_.Close();
    ASSERT_EQ(file_.status(), kNoError) << what;
    ASSERT_EQ(Contents("A.SPC"), std::to_string(i) + "\x1A") << what;
    // A write given up removes its new file, which gives the slot back too.
    file_.OpenForWriting(TextFile::Replace::kByInstall);
    file_.WriteLine("abandoned");
    file_.Discard();
    ASSERT_EQ(file_.status(), kNoError) << what;
  }
  EXPECT_EQ(Contents("A.SPC"), std::to_string(saves - 1) + "\x1A");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 1);
}

}  // namespace
}  // namespace console
