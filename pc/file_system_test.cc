/*
 * Checks the file layer against real files in a temporary folder, then its in-memory counterpart
 * and a wrapper that injects faults. The tests share one pattern: a call reports success by a bool
 * or a non-null File, and on failure leaves its reason in a FileError. The host tests look at the
 * disk through the standard library as well, so that a result does not rest on the tested code
 * alone. The fault tests act through the wrapper and then look at the base system beneath it to
 * see what got through.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pc/faulty_file_system.h"
#include "pc/host_file_system.h"
#include "pc/mem_file_system.h"

namespace pc {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class HostFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X's in place, so the template must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/pc_fs_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) { return (dir_ / name).string(); }

  fs::path dir_;
  HostFileSystem files_;
};

TEST_F(HostFileSystemTest, CreateWriteReadSeekUpdate) {
  FileError e = FileError::kNone;
  auto f = files_.Open(Path("a.bin"), OpenMode::kCreate, &e);
  ASSERT_TRUE(f);
  const uint8_t data[] = {'h', 'e', 'l', 'l', 'o'};
  ASSERT_TRUE(f->Write(data, 5, &e));
  ASSERT_TRUE(f->Commit(&e));
  ASSERT_TRUE(f->Close(&e));
  // The first Close has set the descriptor to -1, so this one stops at the open check and never
  // reaches close(2).
  EXPECT_FALSE(f->Close(&e));
  EXPECT_EQ(e, FileError::kNotOpen);

  auto u = files_.Open(Path("a.bin"), OpenMode::kUpdate, &e);
  ASSERT_TRUE(u);
  ASSERT_TRUE(u->Seek(1, &e));
  const uint8_t patch[] = {'E'};
  ASSERT_TRUE(u->Write(patch, 1, &e));
  // The write left the position at 2. From offset 3 of the five bytes only "lo" remains, so a
  // request for 8 gets 2; starting got at 99 shows that Read sets it.
  ASSERT_TRUE(u->Seek(3, &e));
  uint8_t buf[8];
  size_t got = 99;
  ASSERT_TRUE(u->Read(buf, 8, &got, &e));
  EXPECT_EQ(got, 2u);  // short read at the end is no failure
  ASSERT_TRUE(u->Close(&e));
  EXPECT_EQ(ReadAll(Path("a.bin")), "hEllo");

  // kCreate empties an existing file.
  auto c = files_.Open(Path("a.bin"), OpenMode::kCreate, &e);
  ASSERT_TRUE(c);
  ASSERT_TRUE(c->Close(&e));
  EXPECT_EQ(ReadAll(Path("a.bin")), "");
}

// The refusals arise at different stages. The empty name fails before any system call, and
// "missing/x" fails in open because O_CREAT makes no folders. A directory opens for reading and is
// then refused by its kind, while opening it for update already fails with EISDIR; both must end
// as kProtected.
TEST_F(HostFileSystemTest, RefusalsGiveTheirCodes) {
  struct Case {
    std::string name;
    OpenMode mode;
    FileError error;
  } cases[] = {
      {Path("missing"), OpenMode::kRead, FileError::kNotFound},
      {Path("missing/x"), OpenMode::kCreate, FileError::kNotFound},
      {"", OpenMode::kRead, FileError::kBadName},
      {Path(std::string(5000, 'n')), OpenMode::kCreate, FileError::kBadName},
      {dir_.string(), OpenMode::kRead, FileError::kProtected},
      {dir_.string(), OpenMode::kUpdate, FileError::kProtected},
      {"/dev/zero", OpenMode::kRead, FileError::kUnknownDevice},
      {"/dev/null", OpenMode::kCreate, FileError::kUnknownDevice},
  };
  for (const Case& c : cases) {
    FileError e = FileError::kNone;
    EXPECT_EQ(files_.Open(c.name, c.mode, &e), nullptr) << c.name;
    EXPECT_EQ(e, c.error) << c.name;
    // Of these only the directory is one.
    EXPECT_EQ(files_.IsDirectory(c.name), c.name == dir_.string()) << c.name;
  }
}

TEST_F(HostFileSystemTest, FifoIsRefusedWithoutBlocking) {
  ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
  // With no process at the other end, a non-blocking open for reading succeeds and the kind check
  // refuses the FIFO. For kCreate, which opens write-only, open itself fails with ENXIO, which has
  // to map to the same code.
  for (OpenMode mode :
       {OpenMode::kRead, OpenMode::kUpdate, OpenMode::kCreate}) {
    FileError e = FileError::kNone;
    EXPECT_EQ(files_.Open(Path("pipe"), mode, &e), nullptr);
    EXPECT_EQ(e, FileError::kUnknownDevice);
  }
  FileError e = FileError::kNone;
  EXPECT_FALSE(files_.Delete(Path("pipe"), &e));
  // Delete reports kProtected where Open reports kUnknownDevice: it converts the code for anything
  // that is neither a regular file nor a directory.
  EXPECT_EQ(e, FileError::kProtected);
  EXPECT_TRUE(fs::exists(Path("pipe")));
}

TEST_F(HostFileSystemTest, DeleteRemovesRegularFilesOnly) {
  std::ofstream(Path("f")) << "x";
  fs::create_directory(Path("d"));
  FileError e = FileError::kNone;
  EXPECT_TRUE(files_.Delete(Path("f"), &e));
  EXPECT_FALSE(fs::exists(Path("f")));
  EXPECT_FALSE(files_.Delete(Path("f"), &e));
  EXPECT_EQ(e, FileError::kNotFound);
  EXPECT_FALSE(files_.Delete(Path("d"), &e));
  EXPECT_EQ(e, FileError::kProtected);
  EXPECT_TRUE(fs::is_directory(Path("d")));
}

TEST_F(HostFileSystemTest, ReadOnlyFileCannotBeUpdated) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write any file";
  std::ofstream(Path("ro")) << "x";
  // TearDown can still remove this file, since unlinking needs write permission on the folder and
  // not on the file.
  fs::permissions(Path("ro"), fs::perms::owner_read);
  FileError e = FileError::kNone;
  EXPECT_EQ(files_.Open(Path("ro"), OpenMode::kUpdate, &e), nullptr);
  EXPECT_EQ(e, FileError::kProtected);
}

// Open depends on some of these pairs to give one code for one kind of file: EISDIR must agree
// with the kind check for directories, and ENXIO with the one for FIFOs.
TEST(FileErrorTest, ErrnoTable) {
  struct {
    int err;
    FileError code;
  } cases[] = {
      {ENOENT, FileError::kNotFound},      {ENOTDIR, FileError::kNotFound},
      {ENAMETOOLONG, FileError::kBadName}, {EINVAL, FileError::kBadName},
      {ENOSPC, FileError::kDeviceFull},    {EDQUOT, FileError::kDeviceFull},
      {EACCES, FileError::kProtected},     {EPERM, FileError::kProtected},
      {EROFS, FileError::kProtected},      {EISDIR, FileError::kProtected},
      {EBUSY, FileError::kInUse},          {ETXTBSY, FileError::kInUse},
      {EIO, FileError::kHardData},         {ENXIO, FileError::kUnknownDevice},
      {EBADF, FileError::kNotOpen},        {EMFILE, FileError::kFileSystem},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileErrorFromErrno(c.err), c.code) << c.err;
  }
}

TEST(MemFileSystemTest, BehavesLikeHostFiles) {
  MemFileSystem files;
  files.Put("x", std::string("abc"));
  files.AddDirectory("d");
  FileError e = FileError::kNone;
  EXPECT_EQ(files.Open("d", OpenMode::kRead, &e), nullptr);
  EXPECT_EQ(e, FileError::kProtected);
  EXPECT_EQ(files.Open("y", OpenMode::kUpdate, &e), nullptr);
  EXPECT_EQ(e, FileError::kNotFound);
  auto f = files.Open("x", OpenMode::kUpdate, &e);
  ASSERT_TRUE(f);
  const uint8_t z[] = {'Z'};
  ASSERT_TRUE(f->Seek(2, &e));
  ASSERT_TRUE(f->Write(z, 1, &e));
  // The change is visible in the file system while f is still open; no Commit or Close is needed
  // first.
  EXPECT_EQ(files.GetText("x"), "abZ");
  auto r = files.Open("x", OpenMode::kRead, &e);
  EXPECT_FALSE(r->Write(z, 1, &e));
  EXPECT_EQ(e, FileError::kProtected);
}

class FaultyFileSystemTest : public ::testing::Test {
 protected:
  MemFileSystem base_;
  // Built on base_, which must therefore be declared first: members are constructed in order of
  // declaration and destroyed in reverse.
  FaultyFileSystem files_{base_};
};

TEST_F(FaultyFileSystemTest, FailsExactlyThePlantedCall) {
  // Calls count from 1, so only the second write fails. It stores nothing and leaves the position
  // alone, so '3' lands right after '1' and the file holds "13". The failed call still counts,
  // which makes 3.
  files_.FailAt(FileOp::kWrite, 2, FileError::kHardData);
  FileError e = FileError::kNone;
  auto f = files_.Open("f", OpenMode::kCreate, &e);
  ASSERT_TRUE(f);
  const uint8_t b[] = {'1', '2', '3'};
  EXPECT_TRUE(f->Write(b, 1, &e));
  EXPECT_FALSE(f->Write(b + 1, 1, &e));
  EXPECT_EQ(e, FileError::kHardData);
  EXPECT_TRUE(f->Write(b + 2, 1, &e));
  EXPECT_EQ(base_.GetText("f"), "13");
  EXPECT_EQ(files_.calls(FileOp::kWrite), 3);
  EXPECT_TRUE(files_.fault_hit());
}

TEST_F(FaultyFileSystemTest, FailingOpenAndDeleteTouchNothing) {
  base_.Put("f", std::string("data"));
  // A kCreate open that reached the base would empty the file; "data" surviving shows that the
  // fault comes first.
  files_.FailAt(FileOp::kOpen, 1, FileError::kInUse);
  FileError e = FileError::kNone;
  EXPECT_EQ(files_.Open("f", OpenMode::kCreate, &e), nullptr);
  EXPECT_EQ(e, FileError::kInUse);
  EXPECT_EQ(base_.GetText("f"), "data");
  // Operations are counted separately: the first delete is call 1 although an open came before it.
  files_.FailAt(FileOp::kDelete, 1, FileError::kProtected);
  EXPECT_FALSE(files_.Delete("f", &e));
  EXPECT_TRUE(base_.Exists("f"));
}

TEST_F(FaultyFileSystemTest, FailingCloseStillCloses) {
  files_.FailAt(FileOp::kClose, 1, FileError::kHardData);
  FileError e = FileError::kNone;
  auto f = files_.Open("f", OpenMode::kCreate, &e);
  EXPECT_FALSE(f->Close(&e));
  EXPECT_EQ(e, FileError::kHardData);
  // The file counts as closed despite the reported error, so a second Close gives kNotOpen and not
  // the planted code again. HostFile behaves alike, giving up its descriptor before it calls
  // close(2).
  EXPECT_FALSE(f->Close(&e));
  EXPECT_EQ(e, FileError::kNotOpen);
}

TEST_F(FaultyFileSystemTest, SpaceLimitWritesWhatFits) {
  // The first write uses 3 of the 4 bytes. The second has room for 1 of its 3, stores 'd' and then
  // fails, so a failed write may still have changed the file.
  files_.LimitSpace(4);
  FileError e = FileError::kNone;
  auto f = files_.Open("f", OpenMode::kCreate, &e);
  const uint8_t b[] = {'a', 'b', 'c', 'd', 'e', 'f'};
  EXPECT_TRUE(f->Write(b, 3, &e));
  EXPECT_FALSE(f->Write(b + 3, 3, &e));
  EXPECT_EQ(e, FileError::kDeviceFull);
  EXPECT_EQ(base_.GetText("f"), "abcd");
}

}  // namespace
}  // namespace pc
