// DOS's file services on drives: names with and without a drive, each
// drive's current directory, drives without a disk, names that are not
// valid file names, and the new files of a save, in memory.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "pc/dos.h"
#include "pc/testing/faulty_file_system.h"
#include "pc/testing/headless.h"
#include "pc/testing/mem_file_system.h"

namespace pc {
namespace {

constexpr int kA = 0;
constexpr int kB = 1;

// Drive C: is the working folder of the in-memory files, A: is their folder
// "floppy", and B: is the folder "gone", which does not exist.
class DosDrivesTest : public ::testing::Test {
 protected:
  DosDrivesTest() {
    files_.AddDirectory("floppy");
    files_.AddDirectory("floppy/SUB");
    files_.Put("floppy/SUB/X.SPC", std::string("on A:"));
    files_.Put("X.SPC", std::string("on C:"));
    FileError e;
    EXPECT_TRUE(dos_.MountDrive(kA, "floppy", &e));
    EXPECT_TRUE(dos_.MountDrive(kB, "gone", &e));
  }

  // Returns the bytes that name reads as, or the error that opening it gives.
  std::string Read(const std::string& name) {
    FileError e = FileError::kNone;
    int h = -1;
    if (!dos_.Open(name, OpenMode::kRead, &h, &e)) {
      return "error " + std::to_string(static_cast<int>(e));
    }
    uint8_t buffer[16];
    size_t got = 0;
    EXPECT_TRUE(dos_.Read(h, buffer, sizeof buffer, &got, &e)) << name;
    EXPECT_TRUE(dos_.Close(h, &e)) << name;
    return std::string(reinterpret_cast<char*>(buffer), got);
  }

  HeadlessFrontEnd front_;
  MemFileSystem files_;
  FaultyFileSystem faults_{files_};
  Dos dos_{faults_, front_};
};

TEST_F(DosDrivesTest, NamesAreFoundOnTheirDriveFromItsCurrentDirectory) {
  struct Case {
    const char* name;
    const char* read;
  };
  const auto expect = [&](std::initializer_list<Case> cases) {
    for (const Case& c : cases) EXPECT_EQ(Read(c.name), c.read) << c.name;
  };
  expect({{"X.SPC", "on C:"},
          {"C:X.SPC", "on C:"},
          {"c:x.spc", "on C:"},
          {"A:SUB\\X.SPC", "on A:"},
          {"a:sub/x.spc", "on A:"},
          {"A:\\SUB\\X.SPC", "on A:"}});

  // A: has its own current directory, and C: stays the current drive.
  FileError e = FileError::kNone;
  ASSERT_TRUE(dos_.ChangeDirectory("A:SUB", &e));
  EXPECT_EQ(dos_.current_drive(), Drives::kDriveC);
  expect({{"A:X.SPC", "on A:"},
          {"A:..\\SUB\\X.SPC", "on A:"},
          {"A:\\SUB\\.\\X.SPC", "on A:"},
          {"X.SPC", "on C:"}});

  dos_.SelectDrive(kA);
  expect({{"X.SPC", "on A:"},
          {"\\SUB\\X.SPC", "on A:"},
          {"C:X.SPC", "on C:"},
          {"C:\\X.SPC", "on C:"}});
  // Above the root of a drive there is nothing, however the name climbs.
  expect({{"..\\..\\X.SPC", "error 10"},
          {"C:..\\X.SPC", "error 10"},
          {"\\..\\floppy\\SUB\\X.SPC", "error 10"}});

  // A change of directory needs a folder of the drive.
  struct Refusal {
    const char* path;
    FileError error;
  } refusals[] = {{"A:MISSING", FileError::kNotFound},
                  {"A:\\SUB\\X.SPC", FileError::kNotFound},
                  {"A:..\\..", FileError::kNotFound},
                  {"B:\\", FileError::kOffline},
                  {"D:\\", FileError::kOffline},
                  {"A::SUB", FileError::kBadName}};
  for (const Refusal& r : refusals) {
    e = FileError::kNone;
    EXPECT_FALSE(dos_.ChangeDirectory(r.path, &e)) << r.path;
    EXPECT_EQ(e, r.error) << r.path;
  }
  EXPECT_EQ(dos_.drives().directory(kA), std::vector<std::string>{"SUB"});
  ASSERT_TRUE(dos_.ChangeDirectory("\\", &e));
  EXPECT_EQ(Read("SUB\\X.SPC"), "on A:");
}

// A drive without a disk (none given, or a folder that is gone), a ".."
// above a root and a name with a colon out of place fail in every service
// before any file is touched.
TEST_F(DosDrivesTest, NamesThatNameNoFileTouchNothing) {
  struct Case {
    const char* name;
    FileError error;
  } cases[] = {
      {"D:X.SPC", FileError::kOffline},
      {"d:nul", FileError::kOffline},
      {"B:X.SPC", FileError::kOffline},
      {"B:NUL", FileError::kOffline},
      {"A::X.SPC", FileError::kBadName},
      {"A:SUB:X.SPC", FileError::kBadName},
      {"1:X.SPC", FileError::kBadName},
      {"C:", FileError::kBadName},
      {"X.SPC:", FileError::kBadName},
      {"..\\X.SPC", FileError::kNotFound},
      {"A:\\..\\X.SPC", FileError::kNotFound},
  };
  using Service = std::function<bool(const std::string&, FileError*)>;
  const std::vector<std::pair<const char*, Service>> services = {
      {"open",
       [&](const std::string& n, FileError* e) {
         int h;
         return dos_.Open(n, OpenMode::kRead, &h, e);
       }},
      {"create",
       [&](const std::string& n, FileError* e) {
         int h;
         return dos_.Open(n, OpenMode::kCreate, &h, e);
       }},
      {"stat",
       [&](const std::string& n, FileError* e) {
         FileInfo info;
         return dos_.Stat(n, &info, e);
       }},
      {"attributes",
       [&](const std::string& n, FileError* e) {
         uint16_t a;
         return dos_.GetAttributes(n, &a, e);
       }},
      {"delete",
       [&](const std::string& n, FileError* e) { return dos_.Delete(n, e); }},
      {"create beside",
       [&](const std::string& n, FileError* e) {
         int h;
         std::string created;
         return dos_.CreateUnique(n, &h, &created, e);
       }},
      {"rename to", [&](const std::string& n,
                        FileError* e) { return dos_.Rename("X.SPC", n, e); }},
      {"rename from", [&](const std::string& n,
                          FileError* e) { return dos_.Rename(n, "Y.SPC", e); }},
      {"rename to a free name",
       [&](const std::string& n, FileError* e) {
         return dos_.RenameNoReplace("X.SPC", n, e);
       }},
  };
  const std::vector<std::string> before = files_.Names();
  for (const Case& c : cases) {
    for (const auto& [what, service] : services) {
      FileError e = FileError::kNone;
      EXPECT_FALSE(service(c.name, &e)) << what << " " << c.name;
      EXPECT_EQ(e, c.error) << what << " " << c.name;
    }
  }
  EXPECT_EQ(files_.Names(), before);
  EXPECT_EQ(dos_.open_files(), 0);
  for (FileOp op :
       {FileOp::kOpen, FileOp::kDelete, FileOp::kStat, FileOp::kRename}) {
    EXPECT_EQ(faults_.calls(op), 0) << static_cast<int>(op);
  }
}

TEST_F(DosDrivesTest, ASaveOnADriveReplacesItsFileThere) {
  FileError e = FileError::kNone;
  ASSERT_TRUE(dos_.ChangeDirectory("A:SUB", &e));
  int h = -1;
  std::string created;
  ASSERT_TRUE(dos_.CreateUnique("A:x.spc", &h, &created, &e));
  EXPECT_EQ(created, "floppy/SUB/X.SPC~00000001");
  uint16_t info = 0xFFFF;
  ASSERT_TRUE(dos_.DeviceInformation(h, &info, &e));
  EXPECT_EQ(info, kA);
  EXPECT_TRUE(dos_.Write(h, "new", &e));
  EXPECT_TRUE(dos_.Close(h, &e));
  // The new file is reached by the name it was given, on any current drive.
  dos_.SelectDrive(kB);
  EXPECT_EQ(Read(created), "new");
  ASSERT_TRUE(dos_.Rename(created, "A:\\SUB\\X.SPC", &e));
  EXPECT_EQ(files_.GetText("floppy/SUB/X.SPC"), "new");

  ASSERT_TRUE(dos_.CreateUnique("A:NEW.SPC", &h, &created, &e));
  EXPECT_TRUE(dos_.Close(h, &e));
  ASSERT_TRUE(dos_.RenameNoReplace(created, "a:new.spc", &e));
  ASSERT_TRUE(dos_.CreateUnique("C:X.SPC", &h, &created, &e));
  ASSERT_TRUE(dos_.DeviceInformation(h, &info, &e));
  EXPECT_EQ(info, Drives::kDriveC);
  EXPECT_TRUE(dos_.Close(h, &e));
  EXPECT_TRUE(dos_.Delete(created, &e));
  EXPECT_EQ(files_.Names(),
            (std::vector<std::string>{"X.SPC", "floppy/SUB/X.SPC",
                                      "floppy/SUB/new.spc"}));
}

}  // namespace
}  // namespace pc
