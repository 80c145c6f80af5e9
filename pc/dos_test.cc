/*
 * Runs Dos on an in-memory file system and a headless front end, so that the tests can check the
 * resulting files and output directly. Each test gets a new fixture, so its first opened handle is
 * 5. The tests follow handles from Open to Close, and compare real files with the NUL device and
 * the standard streams. Several preset an output variable to a value that the call should not
 * produce, which shows whether the call stored anything.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/dos.h"
#include "pc/testing/headless.h"
#include "pc/testing/mem_file_system.h"

namespace pc {
namespace {

class DosTest : public ::testing::Test {
 protected:
  HeadlessFrontEnd front_;
  MemFileSystem files_;
  // dos_ holds references to files_ and front_, so it is declared last: it is built after them and
  // destroyed before them.
  Dos dos_{files_, front_};
};

TEST_F(DosTest, NulDeviceNames) {
  // Only the last path part counts, without its drive and extension. "a\nul." still matches with
  // an empty extension.
  for (const char* name :
       {"NUL", "nul", "Nul.txt", "dir/NUL", "C:NUL.X", "a\\nul.", "NUL.SET"}) {
    EXPECT_TRUE(Dos::IsNulDevice(name)) << name;
  }
  // "nul/x" has NUL only as a folder, and "a.nul" only as an extension.
  for (const char* name : {"NULL", "NU", "nul/x", "a.nul", "xnul", ""}) {
    EXPECT_FALSE(Dos::IsNulDevice(name)) << name;
  }
}

TEST_F(DosTest, NulReadsEmptyTakesWritesAndDeletesNothing) {
  FileError e = FileError::kNone;
  int h = -1;
  ASSERT_TRUE(dos_.Open("nul.txt", OpenMode::kRead, &h, &e));
  uint8_t buf[4];
  // The 9 would survive if Read returned true without storing a count.
  size_t got = 9;
  EXPECT_TRUE(dos_.Read(h, buf, 4, &got, &e));
  EXPECT_EQ(got, 0u);
  EXPECT_TRUE(dos_.Close(h, &e));
  ASSERT_TRUE(dos_.Open("NUL", OpenMode::kCreate, &h, &e));
  EXPECT_TRUE(dos_.Write(h, "anything", &e));
  EXPECT_TRUE(dos_.Close(h, &e));
  EXPECT_TRUE(dos_.Delete("NUL", &e));
  // Opening NUL with kCreate must not leave a file of that name either.
  EXPECT_TRUE(files_.Names().empty());
}

TEST_F(DosTest, HandlesAndStandardStreams) {
  FileError e = FileError::kNone;
  int a = -1, b = -1;
  ASSERT_TRUE(dos_.Open("a", OpenMode::kCreate, &a, &e));
  ASSERT_TRUE(dos_.Open("b", OpenMode::kCreate, &b, &e));
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 6);
  EXPECT_TRUE(dos_.Write(a, "AA", &e));
  EXPECT_TRUE(dos_.Close(a, &e));
  // A closed handle is refused, while b stays open and accounts for the one open file below.
  EXPECT_FALSE(dos_.Write(a, "x", &e));
  EXPECT_EQ(e, FileError::kNotOpen);
  EXPECT_EQ(files_.GetText("a"), "AA");
  EXPECT_EQ(dos_.open_files(), 1);
  dos_.Write(Dos::kStdout, "out", &e);
  dos_.Write(Dos::kStderr, "err", &e);
  EXPECT_EQ(front_.out(), "out");
  EXPECT_EQ(front_.err(), "err");
}

TEST_F(DosTest, DeviceInformationTellsTheConsoleFromFiles) {
  FileError e = FileError::kNone;
  // Only standard output becomes the console; the other two standard handles report as files on
  // drive C:.
  front_.SetConsoleStream(Dos::kStdout, true);
  int file = -1, nul = -1;
  ASSERT_TRUE(dos_.Open("a", OpenMode::kCreate, &file, &e));
  ASSERT_TRUE(dos_.Open("NUL", OpenMode::kCreate, &nul, &e));
  struct Case {
    int handle;
    uint16_t info;
  };
  for (const Case& c :
       {Case{Dos::kStdin, 0x0002}, Case{Dos::kStdout, 0x00D3},
        Case{Dos::kStderr, 0x0002}, Case{file, 0x0002}, Case{nul, 0x0084}}) {
    uint16_t info = 0xFFFF;
    EXPECT_TRUE(dos_.DeviceInformation(c.handle, &info, &e)) << c.handle;
    EXPECT_EQ(info, c.info) << c.handle;
  }
  uint16_t info = 0x1234;
  EXPECT_FALSE(dos_.DeviceInformation(9, &info, &e));
  EXPECT_EQ(e, FileError::kNotOpen);
  // A failed call leaves the caller's value as it was.
  EXPECT_EQ(info, 0x1234);
}

TEST_F(DosTest, TextInAnAttributeOnlyOnTheConsole) {
  FileError e = FileError::kNone;
  front_.SetConsoleStream(Dos::kStdout, true);
  int file = -1;
  ASSERT_TRUE(dos_.Open("a", OpenMode::kCreate, &file, &e));
  EXPECT_TRUE(dos_.WriteInAttribute(Dos::kStdout, "blue", 0x1F, &e));
  // Standard error is not a console here, so its text arrives without the attribute and
  // in_attribute() records only the "blue" write.
  EXPECT_TRUE(dos_.WriteInAttribute(Dos::kStderr, "plain", 0x1F, &e));
  EXPECT_TRUE(dos_.WriteInAttribute(file, "file", 0x1F, &e));
  EXPECT_TRUE(dos_.Close(file, &e));
  using InAttribute = HeadlessFrontEnd::InAttribute;
  EXPECT_EQ(front_.in_attribute(),
            (std::vector<InAttribute>{{Dos::kStdout, 0x1F, "blue"}}));
  EXPECT_EQ(front_.out(), "blue");
  EXPECT_EQ(front_.err(), "plain");
  EXPECT_EQ(files_.GetText("a"), "file");
}

TEST_F(DosTest, PositionedCallsAndLocksOnFilesNulAndStreams) {
  files_.Put("f", std::string("abcdef"));
  FileError e = FileError::kNone;
  int file = -1, other = -1, nul = -1;
  ASSERT_TRUE(dos_.Open("f", OpenMode::kUpdate, &file, &e));
  ASSERT_TRUE(dos_.Open("f", OpenMode::kUpdate, &other, &e));
  ASSERT_TRUE(dos_.Open("NUL", OpenMode::kUpdate, &nul, &e));
  uint8_t buf[4] = {};
  size_t got = 9;
  // Four bytes from offset 2 of the six reach exactly to the end, so got is 4.
  ASSERT_TRUE(dos_.ReadAt(file, 2, buf, 4, &got, &e));
  EXPECT_EQ(std::string(buf, buf + got), "cdef");
  const uint8_t z[] = {'Z'};
  ASSERT_TRUE(dos_.WriteAt(file, 0, z, 1, &e));
  EXPECT_EQ(files_.GetText("f"), "Zbcdef");
  // The lock covers bytes 0 to 5, so a one-byte lock at 5 overlaps its last byte. The two handles
  // conflict although the same Dos opened both.
  ASSERT_TRUE(dos_.Lock(file, 0, 6, &e));
  EXPECT_FALSE(dos_.Lock(other, 5, 1, &e));
  EXPECT_EQ(e, FileError::kInUse);
  ASSERT_TRUE(dos_.Unlock(file, 0, 6, &e));
  EXPECT_TRUE(dos_.Lock(other, 5, 1, &e));

  // got still holds 4 from the read above, so the 0 must come from this call.
  EXPECT_TRUE(dos_.ReadAt(nul, 0, buf, 4, &got, &e));
  EXPECT_EQ(got, 0u);
  EXPECT_TRUE(dos_.WriteAt(nul, 100, z, 1, &e));
  EXPECT_TRUE(dos_.Lock(nul, 0, 10, &e));
  EXPECT_TRUE(dos_.Unlock(nul, 0, 10, &e));
  // Positioned writes and locks need a handle that Open gave out. The standard handles fail just
  // like 9, which was never opened.
  for (int handle : {Dos::kStdin, Dos::kStdout, Dos::kStderr, 9}) {
    e = FileError::kNone;
    EXPECT_FALSE(dos_.WriteAt(handle, 0, z, 1, &e)) << handle;
    EXPECT_EQ(e, FileError::kNotOpen) << handle;
    e = FileError::kNone;
    EXPECT_FALSE(dos_.Lock(handle, 0, 1, &e)) << handle;
    EXPECT_EQ(e, FileError::kNotOpen) << handle;
  }
  // The refused WriteAt on standard output must not have sent its byte to the front end.
  EXPECT_EQ(front_.out(), "");
}

TEST_F(DosTest, OpenFailureLeavesNoHandle) {
  FileError e = FileError::kNone;
  int h = -1;
  EXPECT_FALSE(dos_.Open("missing", OpenMode::kRead, &h, &e));
  EXPECT_EQ(e, FileError::kNotFound);
  EXPECT_EQ(dos_.open_files(), 0);
}

// A directory can be told apart from a file without permission, although
// Open refuses both in the same way.
TEST_F(DosTest, AttributesTellADirectory) {
  files_.Put("FILE.TXT", "x");
  files_.AddDirectory("specs");
  struct Case {
    std::string name;
    bool ok;
    uint16_t attributes;
    FileError error;
  } cases[] = {
      {"FILE.TXT", true, Dos::kArchiveAttribute, FileError::kNone},
      {"file.txt", true, Dos::kArchiveAttribute, FileError::kNone},
      {"SPECS", true, Dos::kDirectoryAttribute, FileError::kNone},
      {"missing", false, 0, FileError::kNotFound},
  };
  for (const Case& c : cases) {
    // Both start at the values expected of an untouched variable: the failing case must leave
    // attributes at 0, and the others must leave e at kNone.
    uint16_t attributes = 0;
    FileError e = FileError::kNone;
    EXPECT_EQ(dos_.GetAttributes(c.name, &attributes, &e), c.ok) << c.name;
    EXPECT_EQ(attributes, c.attributes) << c.name;
    EXPECT_EQ(e, c.error) << c.name;
  }
}

TEST_F(DosTest, AUniqueFileReplacesItsNeighbourByRename) {
  files_.Put("SUB/OLD.SPC", std::string("old"));
  FileError e = FileError::kNone;
  int h = -1;
  std::string created;
  // Give the old name in another letter case: the new file is created in
  // the old file's folder.
  ASSERT_TRUE(dos_.CreateUnique("sub\\old.spc", &h, &created, &e));
  // The name has the host's spelling, not the typed one, and is handed to Rename unchanged.
  EXPECT_EQ(created, "SUB/OLD.SPC~00000001");
  EXPECT_TRUE(dos_.Write(h, "new", &e));
  EXPECT_TRUE(dos_.Close(h, &e));
  // Until the rename, the old file keeps its contents, even with the new one written and closed.
  EXPECT_EQ(files_.GetText("SUB/OLD.SPC"), "old");
  ASSERT_TRUE(dos_.Rename(created, "sub\\old.spc", &e));
  // The target typed in lower case resolves to the existing file, so one file remains and its
  // spelling stays.
  EXPECT_EQ(files_.Names(), std::vector<std::string>{"SUB/OLD.SPC"});
  EXPECT_EQ(files_.GetText("SUB/OLD.SPC"), "new");
}

TEST_F(DosTest, NulIsNoFileToCreateBesideOrRename) {
  files_.Put("A", std::string("a"));
  FileError e = FileError::kNone;
  int h = -1;
  std::string created;
  // No folder "dir" exists, yet the error is kUnknownDevice and not kNotFound: the device name
  // decides.
  EXPECT_FALSE(dos_.CreateUnique("dir/Nul.spc", &h, &created, &e));
  EXPECT_EQ(e, FileError::kUnknownDevice);
  e = FileError::kNone;
  EXPECT_FALSE(dos_.Rename("A", "nul", &e));
  EXPECT_EQ(e, FileError::kUnknownDevice);
  e = FileError::kNone;
  // NUL is refused as the source too, and the existing "A" is not replaced.
  EXPECT_FALSE(dos_.Rename("NUL", "A", &e));
  EXPECT_EQ(e, FileError::kUnknownDevice);
  EXPECT_EQ(files_.Names(), std::vector<std::string>{"A"});
  EXPECT_EQ(dos_.open_files(), 0);
}

}  // namespace
}  // namespace pc
