#include "pc/dos_names.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "host/host_file_system.h"
#include "host/host_folders.h"
#include "host/testing/scratch_folder.h"
#include "pc/dos.h"
#include "pc/testing/headless.h"
#include "pc/testing/mem_file_system.h"

namespace pc {
namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;

// The folder that every case starts from. It holds case variants, two
// variants of one name, a folder with a file in it, a name beyond ASCII and
// a file named like the NUL device.
const Files kTree = {
    {"PZ.EXE", "pz"},           {"readme.txt", "readme"},
    {"MYTERM.spc", "upper"},    {"Myterm.spc", "mixed"},
    {"specs/Host.spc", "host"}, {"\xC3\xA9t\xC3\xA9.txt", "summer"},
    {"nul.txt", "a file"},
};

class HostFolder {
 public:
  HostFolder() {
    fs::create_directory(dir_ / "specs");
    for (const auto& [name, text] : kTree)
      std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  std::string Path(const std::string& name) const {
    return dir_.string() + "/" + name;
  }
  Files Contents() const {
    Files files;
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      files[fs::relative(entry.path(), dir_).string()] =
          std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
  }

 private:
  testing::ScratchFolder folder_{"pc_names_test"};
  const fs::path dir_ = folder_.path();
};

TEST(DosNamesTest, NamesAgainstAHostFolder) {
  HostFolder folder;
  struct Case {
    const char* typed;
    const char* found;
  };
  const Case cases[] = {
      {"PZ.EXE", "PZ.EXE"},  // exact
      {"pz.exe", "PZ.EXE"},  // a case variant
      {"Pz.Exe", "PZ.EXE"},
      {"README.TXT", "readme.txt"},
      {"myterm.spc", "MYTERM.spc"},  // two variants: the first in byte order
      {"Myterm.spc", "Myterm.spc"},  // an exact match wins over the first
      {"SPECS\\HOST.SPC", "specs/Host.spc"},  // a folder, and "\"
      {"specs/host.spc", "specs/Host.spc"},
      {"Specs\\New.Spc", "specs/New.Spc"},  // a new file in a found folder
      {"New.Spc", "New.Spc"},               // a new file: as typed
      {"MISSING\\X.SPC", "MISSING/X.SPC"},  // a missing folder: as typed
      {"PZ.EXE\\X", "PZ.EXE/X"},            // a file is not a folder
      {"specs\\", "specs/"},
      {"SPECS\\..\\pz.exe", "specs/../PZ.EXE"},  // "." and ".." as they are
      {".\\PZ.exe", "./PZ.EXE"},
      {"specs\\\\HOST.spc", "specs//Host.spc"},
      {"\xC3\x89T\xC3\x89.TXT",
       "\xC3\x89T\xC3\x89.TXT"},  // only ASCII letters fold
      {"\xC3\xA9T\xC3\xA9.TXT", "\xC3\xA9t\xC3\xA9.txt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResolveDosName(folder.Path(c.typed), HostFolders()),
              folder.Path(c.found))
        << c.typed;
  }
}

// Cases for the file services on the host and in memory. Each case runs on a
// fresh copy of the folder and checks what the service reads, the error it
// reports, and every file afterwards.
enum class Op { kRead, kCreate, kDelete };

struct ServiceCase {
  const char* what;
  Op op;
  const char* typed;
  FileError error;   // kNone when the service succeeds
  std::string read;  // for kRead, the contents read
  std::map<std::string, std::optional<std::string>>
      changed;  // nullopt for a deleted file
};

const ServiceCase kServiceCases[] = {
    {"read a case variant", Op::kRead, "pz.exe", FileError::kNone, "pz", {}},
    {"read the first of two variants",
     Op::kRead,
     "myterm.SPC",
     FileError::kNone,
     "upper",
     {}},
    {"read through a folder",
     Op::kRead,
     "SPECS\\HOST.SPC",
     FileError::kNone,
     "host",
     {}},
    {"create over a variant",
     Op::kCreate,
     "README.TXT",
     FileError::kNone,
     "",
     {{"readme.txt", "new"}}},
    {"create in a found folder",
     Op::kCreate,
     "Specs\\New.Spc",
     FileError::kNone,
     "",
     {{"specs/New.Spc", "new"}}},
    {"create a new name as typed",
     Op::kCreate,
     "New.Spc",
     FileError::kNone,
     "",
     {{"New.Spc", "new"}}},
    {"create in a missing folder",
     Op::kCreate,
     "MISSING\\X",
     FileError::kNotFound,
     "",
     {}},
    {"read a missing name",
     Op::kRead,
     "gone.txt",
     FileError::kNotFound,
     "",
     {}},
    {"delete the first of two variants",
     Op::kDelete,
     "MYTERM.SPC",
     FileError::kNone,
     "",
     {{"MYTERM.spc", std::nullopt}}},
    {"delete through a folder",
     Op::kDelete,
     "specs\\HOST.spc",
     FileError::kNone,
     "",
     {{"specs/Host.spc", std::nullopt}}},
    {"NUL stays the device", Op::kCreate, "NUL.TXT", FileError::kNone, "", {}},
    {"NUL is never deleted", Op::kDelete, "Nul.Txt", FileError::kNone, "", {}},
};

// Runs c through DOS on files. The case runs on drive D: when a folder is
// given as disk, and on C: otherwise.
void RunServiceCase(const ServiceCase& c, FileSystem& files,
                    const std::string& disk, std::string* read,
                    FileError* error) {
  HeadlessFrontEnd front;
  Dos dos(files, front);
  *error = FileError::kNone;
  if (!disk.empty()) {
    ASSERT_TRUE(dos.MountDrive(3, disk, error));
  }
  const std::string name = std::string(disk.empty() ? "" : "D:") + c.typed;
  if (c.op == Op::kDelete) {
    dos.Delete(name, error);
    return;
  }
  int handle = -1;
  if (!dos.Open(name, c.op == Op::kRead ? OpenMode::kRead : OpenMode::kCreate,
                &handle, error)) {
    return;
  }
  if (c.op == Op::kRead) {
    uint8_t buffer[64];
    size_t got = 0;
    EXPECT_TRUE(dos.Read(handle, buffer, sizeof buffer, &got, error)) << c.what;
    read->assign(reinterpret_cast<char*>(buffer), got);
  } else {
    EXPECT_TRUE(dos.Write(handle, "new", error)) << c.what;
  }
  EXPECT_TRUE(dos.Close(handle, error)) << c.what;
}

Files Expected(const ServiceCase& c) {
  Files files = kTree;
  for (const auto& [name, text] : c.changed) {
    if (text) {
      files[name] = *text;
    } else {
      files.erase(name);
    }
  }
  return files;
}

TEST(DosNamesTest, FileServicesOnTheHost) {
  for (const ServiceCase& c : kServiceCases) {
    HostFolder folder;
    HostFileSystem files;
    std::string read;
    FileError error;
    RunServiceCase(c, files, folder.Path(""), &read, &error);
    EXPECT_EQ(error, c.error) << c.what;
    EXPECT_EQ(read, c.read) << c.what;
    EXPECT_EQ(folder.Contents(), Expected(c)) << c.what;
  }
}

TEST(DosNamesTest, FileServicesInMemoryAgree) {
  for (const ServiceCase& c : kServiceCases) {
    MemFileSystem files;
    files.AddDirectory("specs");
    for (const auto& [name, text] : kTree) files.Put(name, text);
    std::string read;
    FileError error;
    RunServiceCase(c, files, "", &read, &error);
    EXPECT_EQ(error, c.error) << c.what;
    EXPECT_EQ(read, c.read) << c.what;
    Files now;
    for (const std::string& name : files.Names())
      now[name] = files.GetText(name);
    EXPECT_EQ(now, Expected(c)) << c.what;
  }
}

// A name and its case variant describe the same file, and a file replaced
// under the name is another file.
TEST(DosNamesTest, StatFollowsTheNameRule) {
  HostFolder folder;
  HostFileSystem files;
  FileError error = FileError::kNone;
  std::unique_ptr<File> open =
      files.Open(folder.Path("PZ.EXE"), OpenMode::kRead, &error);
  ASSERT_TRUE(open);
  FileInfo by_handle, by_variant, by_other;
  ASSERT_TRUE(open->Stat(&by_handle, &error));
  ASSERT_TRUE(files.Stat(folder.Path("pz.EXE"), &by_variant, &error));
  ASSERT_TRUE(files.Stat(folder.Path("README.TXT"), &by_other, &error));
  EXPECT_TRUE(SameFile(by_handle, by_variant));
  EXPECT_FALSE(SameFile(by_handle, by_other));
  EXPECT_EQ(by_handle.size, 2u);
  fs::rename(folder.Path("readme.txt"), folder.Path("PZ.EXE"));
  ASSERT_TRUE(files.Stat(folder.Path("pz.exe"), &by_variant, &error));
  EXPECT_FALSE(SameFile(by_handle, by_variant));
  EXPECT_FALSE(files.Stat(folder.Path("specs"), &by_other, &error));
  EXPECT_EQ(error, FileError::kProtected);
}

}  // namespace
}  // namespace pc
