/*
 * Checks that DOS names map to the expected host names or error codes, that each drive keeps its
 * own directory, and that drive settings parse. The name tests run tables of cases through Locate
 * and then HostName, starting from the drives that SomeDrives sets up. The settings test calls the
 * parsers alone and needs no drives.
 */
#include "pc/drives.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pc {
namespace {

constexpr int kA = 0;
constexpr int kD = 3;

// Drive C: is the working folder, A: is a folder whose current directory is
// SUB, D: is the host's root, and the other drives have no disk.
Drives SomeDrives() {
  // Mount clears the drive's directory, so SetDirectory follows it. Mount also trims the final "/"
  // of "floppy/", which shows in the case "A:\SUB\..", where "floppy" is expected.
  Drives drives;
  drives.Mount(kA, "floppy/");
  drives.SetDirectory(kA, {"SUB"});
  drives.Mount(kD, "/");
  return drives;
}

struct NameCase {
  const char* name;
  const char* host;  // nullptr when the name is refused with error
  FileError error = FileError::kNone;
};

TEST(DrivesTest, NamesBecomeHostNamesWithinTheirDrive) {
  const Drives drives = SomeDrives();
  const NameCase cases[] = {
      // The current drive, C:, is the working folder.
      {"X.SPC", "X.SPC"},
      {"C:X.SPC", "X.SPC"},
      {"c:x.spc", "x.spc"},
      {"C:\\SPECS\\X.SPC", "SPECS/X.SPC"},
      {"/SPECS/X.SPC", "SPECS/X.SPC"},
      {"SPECS\\.\\X.SPC", "SPECS/X.SPC"},
      {"SPECS\\\\X.SPC", "SPECS/X.SPC"},
      {"SPECS\\..\\X.SPC", "X.SPC"},
      {"C:\\", "."},
      {"C:.", "."},
      {"SPECS\\", "SPECS/"},
      {"X.SPC\\.", "X.SPC/"},
      // A: starts in its current directory, SUB.
      {"A:X.SPC", "floppy/SUB/X.SPC"},
      {"a:X.SPC", "floppy/SUB/X.SPC"},
      {"A:..\\X.SPC", "floppy/X.SPC"},
      {"A:\\X.SPC", "floppy/X.SPC"},
      {"A:/DEEP/ER/X.SPC", "floppy/DEEP/ER/X.SPC"},
      {"A:\\SUB\\..", "floppy"},
      {"D:\\etc\\X", "/etc/X"},
      {"D:X", "/X"},
      // Above a drive's root there is nothing.
      {"..\\X.SPC", nullptr, FileError::kNotFound},
      {"C:\\..\\X.SPC", nullptr, FileError::kNotFound},
      {"SPECS\\..\\..\\X.SPC", nullptr, FileError::kNotFound},
      {"A:..\\..\\X.SPC", nullptr, FileError::kNotFound},
      {"A:\\..", nullptr, FileError::kNotFound},
      {"D:\\..\\etc\\X", nullptr, FileError::kNotFound},
      // No disk.
      {"B:X.SPC", nullptr, FileError::kOffline},
      {"Z:..\\X.SPC", nullptr, FileError::kOffline},
      // No file name.
      {"", nullptr, FileError::kBadName},
      {"C:", nullptr, FileError::kBadName},
      {"A::X.SPC", nullptr, FileError::kBadName},
      {"A:B:X.SPC", nullptr, FileError::kBadName},
      {"C:X:Y", nullptr, FileError::kBadName},
      {"1:X.SPC", nullptr, FileError::kBadName},
      {"::X.SPC", nullptr, FileError::kBadName},
      {"\xC7:X.SPC", nullptr, FileError::kBadName},
      {"AB:X.SPC", nullptr, FileError::kBadName},
      {"X.SPC:", nullptr, FileError::kBadName},
      {":X.SPC", nullptr, FileError::kBadName},
  };
  for (const NameCase& c : cases) {
    Drives::Location where;
    // Set anew for each case, so that a code from an earlier row cannot satisfy the check.
    FileError error = FileError::kNone;
    const bool found = drives.Locate(c.name, &where, &error);
    if (c.host == nullptr) {
      EXPECT_FALSE(found) << c.name;
      EXPECT_EQ(error, c.error) << c.name;
    } else {
      // ASSERT ends the test here, because where holds no result when Locate fails.
      ASSERT_TRUE(found) << c.name << " " << static_cast<int>(error);
      EXPECT_EQ(drives.HostName(where), c.host) << c.name;
    }
  }
  Drives::Location where;
  FileError error = FileError::kNone;
  // The explicit length keeps the NUL and the Y; without it the string would be "X", a valid name.
  EXPECT_FALSE(drives.Locate(std::string("X\0Y", 3), &where, &error));
  EXPECT_EQ(error, FileError::kBadName);
}

TEST(DrivesTest, TheCurrentDriveAndDirectoriesAreEachDrivesOwn) {
  Drives drives = SomeDrives();
  EXPECT_EQ(drives.current(), Drives::kDriveC);
  drives.Select(kA);
  // C: gets a directory while A: is current, so the cases show that "C:X.SPC" uses SPECS and
  // "X.SPC" uses SUB on A:.
  drives.SetDirectory(Drives::kDriveC, {"SPECS"});
  struct Case {
    const char* name;
    const char* host;
  } cases[] = {
      {"X.SPC", "floppy/SUB/X.SPC"}, {"..\\X.SPC", "floppy/X.SPC"},
      {"\\X.SPC", "floppy/X.SPC"},   {"C:X.SPC", "SPECS/X.SPC"},
      {"C:..\\X.SPC", "X.SPC"},      {"C:\\X.SPC", "X.SPC"},
  };
  for (const Case& c : cases) {
    Drives::Location where;
    FileError error = FileError::kNone;
    ASSERT_TRUE(drives.Locate(c.name, &where, &error)) << c.name;
    EXPECT_EQ(drives.HostName(where), c.host) << c.name;
  }
  // A mount starts the drive at its root again.
  drives.Mount(kA, "other");
  // A: is still the current drive. Mount cleared SUB, so the name gives "other/X.SPC" and not
  // "other/SUB/X.SPC".
  Drives::Location where;
  FileError error = FileError::kNone;
  ASSERT_TRUE(drives.Locate("X.SPC", &where, &error));
  EXPECT_EQ(drives.HostName(where), "other/X.SPC");
  // A current drive without a disk is not ready.
  drives.Select(1);
  // Drive 1 is B:, which SomeDrives leaves without a disk. Select accepts it, and the failure
  // comes only from Locate.
  EXPECT_FALSE(drives.Locate("X.SPC", &where, &error));
  EXPECT_EQ(error, FileError::kOffline);
}

TEST(DrivesTest, Settings) {
  struct Case {
    const char* text;
    bool parses;
    int drive;
    const char* folder;
  } cases[] = {
      {"A:/media/floppy", true, 0, "/media/floppy"},
      {"a:specs", true, 0, "specs"},
      {"Z:/", true, 25, "/"},
      {"C:/odd:name", true, 2, "/odd:name"},
      {"A:", true, 0, ""},
      {"c:", true, 2, ""},
      {"A", false, 0, ""},
      {"", false, 0, ""},
      {"1:/x", false, 0, ""},
      {"AB:/x", false, 0, ""},
      {"A=/x", false, 0, ""},
      {"A:C:\\x", false, 0, ""},
      {"\xC7:/x", false, 0, ""},
  };
  for (const Case& c : cases) {
    DriveSetting setting;
    ASSERT_EQ(ParseDriveSetting(c.text, &setting), c.parses) << c.text;
    // A refused text leaves setting at its defaults, so the drive and folder of such a row are not
    // compared.
    if (!c.parses) continue;
    EXPECT_EQ(setting.drive, c.drive) << c.text;
    EXPECT_EQ(setting.folder, c.folder) << c.text;
  }
  DriveSetting setting;
  // The length of 5 keeps the NUL inside the folder; cut at the NUL, the text would be "A:x" and
  // would parse.
  EXPECT_FALSE(ParseDriveSetting(std::string("A:x\0y", 5), &setting));

  std::vector<DriveSetting> list;
  std::string bad;
  // The text splits into six items, three of them empty, which leaves three settings. A: appears
  // twice and both stay, in the order given.
  ASSERT_TRUE(ParseDriveList(";A:/media/floppy;;c:specs;A:;", &list, &bad));
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].drive, 0);
  EXPECT_EQ(list[0].folder, "/media/floppy");
  EXPECT_EQ(list[1].drive, 2);
  EXPECT_EQ(list[1].folder, "specs");
  EXPECT_EQ(list[2].drive, 0);
  EXPECT_EQ(list[2].folder, "");
  // list still holds three settings here, so this also shows that a successful parse replaces
  // them.
  EXPECT_TRUE(ParseDriveList("", &list, &bad));
  EXPECT_TRUE(list.empty());
  // The first item parses, "floppy" has no colon in second place, and B: is not reached.
  EXPECT_FALSE(ParseDriveList("A:/x;floppy;B:", &list, &bad));
  EXPECT_EQ(bad, "floppy");
}

}  // namespace
}  // namespace pc
