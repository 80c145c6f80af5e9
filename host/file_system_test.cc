/*
 * Tests three implementations of one file interface: files on the host's disk, files held in
 * memory, and a wrapper that plants failures in front of the in-memory files. Shared checks take
 * the interface and a file name, so the same steps run on host and in-memory files and must give
 * the same answers. The host tests work in a scratch folder and confirm many outcomes with
 * standard library and POSIX calls. Tests of whole-file replacement share one path: write, commit
 * and close a new file beside the old one, then rename it over the old name. Tables of errno
 * values and of refused names fix the error codes.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "host/host_file_error.h"
#include "host/host_file_system.h"
#include "host/temporary_files.h"
#include "host/testing/host_locks.h"
#include "host/testing/scratch_folder.h"
#include "pc/testing/faulty_file_system.h"
#include "pc/testing/mem_file_system.h"

namespace pc {
namespace {

namespace fs = std::filesystem;
using testing::Listing;
using testing::ReadAll;

// The order of the members matters. dir_ is initialised from folder_, and files_ is destroyed
// first, so it can still unlink its unfinished files before folder_ goes.
class HostFileSystemTest : public ::testing::Test {
 protected:
  // An absolute name would replace dir_ in the join instead of being added to it, so callers pass
  // relative names.
  std::string Path(const std::string& name) { return (dir_ / name).string(); }

  testing::ScratchFolder folder_{"pc_fs_test"};
  const fs::path dir_ = folder_.path();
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
  // The first Close set the descriptor to -1, so this one stops at the open check and never
  // reaches the host's close.
  EXPECT_FALSE(f->Close(&e));
  EXPECT_EQ(e, FileError::kNotOpen);

  auto u = files_.Open(Path("a.bin"), OpenMode::kUpdate, &e);
  ASSERT_TRUE(u);
  // Offset 1 is the 'e' of "hello". The write replaces that byte alone, because kUpdate neither
  // empties the file nor inserts.
  ASSERT_TRUE(u->Seek(1, &e));
  const uint8_t patch[] = {'E'};
  ASSERT_TRUE(u->Write(patch, 1, &e));
  ASSERT_TRUE(u->Seek(3, &e));
  uint8_t buf[8];
  // The odd starting value shows up a Read that succeeds without setting the count. Bytes 3 and 4
  // are all that is left of the five, hence the count of 2.
  size_t got = 99;
  ASSERT_TRUE(u->Read(buf, 8, &got, &e));
  EXPECT_EQ(got, 2u);  // a short read at the end is no failure
  ASSERT_TRUE(u->Close(&e));
  EXPECT_EQ(ReadAll(Path("a.bin")), "hEllo");

  // kCreate empties an existing file.
  auto c = files_.Open(Path("a.bin"), OpenMode::kCreate, &e);
  ASSERT_TRUE(c);
  ASSERT_TRUE(c->Close(&e));
  EXPECT_EQ(ReadAll(Path("a.bin")), "");
}

// Checks ReadAt and WriteAt on name, an open file that holds "abcdef". They
// leave the offset alone, and a write past the end makes the file longer.
void CheckPositionedIo(FileSystem& files, const std::string& name,
                       const std::function<std::string()>& contents) {
  FileError e = FileError::kNone;
  auto f = files.Open(name, OpenMode::kUpdate, &e);
  ASSERT_TRUE(f);
  // An offset other than 0 makes the last check meaningful: a positioned call that moved or reset
  // the offset would change what the plain Read returns.
  ASSERT_TRUE(f->Seek(1, &e));
  uint8_t buf[8] = {};
  size_t got = 0;
  // Eight bytes are asked for, but only bytes 3, 4 and 5 exist, so the count comes back as 3.
  ASSERT_TRUE(f->ReadAt(3, buf, 8, &got, &e));
  EXPECT_EQ(std::string(buf, buf + got), "def");
  // Starting beyond the end is a success with a count of 0, just like a plain read at the end.
  ASSERT_TRUE(f->ReadAt(9, buf, 8, &got, &e));
  EXPECT_EQ(got, 0u);
  const uint8_t xy[] = {'X', 'Y'};
  ASSERT_TRUE(f->WriteAt(4, xy, 2, &e));
  EXPECT_EQ(contents(), "abcdXY");
  // The file is 6 bytes long, so a write at 7 leaves byte 6 as a gap, which reads as zero, and the
  // length becomes 7 + 2 = 9.
  ASSERT_TRUE(f->WriteAt(7, xy, 2, &e));
  // The length is given because the text holds a zero byte; without it the string would end after
  // "abcdXY".
  EXPECT_EQ(contents(), std::string("abcdXY\0XY", 9));
  // The offset is still 1.
  ASSERT_TRUE(f->Read(buf, 2, &got, &e));
  EXPECT_EQ(std::string(buf, buf + got), "bc");
  ASSERT_TRUE(f->Close(&e));
}

TEST_F(HostFileSystemTest, PositionedReadAndWrite) {
  // The stream is a temporary that is destroyed at the end of the statement, so the text is
  // flushed and the file closed before the check opens it.
  std::ofstream(Path("p")) << "abcdef";
  // The contents are read by name while the file is still open for update. That works because the
  // host file hands each write straight to the kernel and keeps no buffer of its own.
  CheckPositionedIo(files_, Path("p"), [&] { return ReadAll(Path("p")); });
}

TEST(MemFileSystemTest, PositionedReadAndWrite) {
  MemFileSystem files;
  files.Put("p", std::string("abcdef"));
  CheckPositionedIo(files, "p", [&] { return files.GetText("p"); });
}

// Checks the locks of two open files of the same file, which behave as they
// do in DOS. A lock that overlaps a lock of the other open file is refused
// at once with kInUse, the rest of a range stays locked after a part of it
// is unlocked, and closing a file releases its locks. The host files and the
// in-memory files behave alike.
void CheckLocksOfTwoOpenFiles(FileSystem& files, const std::string& name) {
  FileError e = FileError::kNone;
  // Two separate opens are needed, since a lock conflicts between open files and not within one.
  auto a = files.Open(name, OpenMode::kUpdate, &e);
  auto b = files.Open(name, OpenMode::kUpdate, &e);
  ASSERT_TRUE(a && b);
  ASSERT_TRUE(a->Lock(2, 6, &e));    // bytes 2 to 7
  ASSERT_TRUE(a->Lock(2, 6, &e));    // its own lock does not conflict
  ASSERT_TRUE(a->Unlock(4, 2, &e));  // 2, 3, 6 and 7 stay locked
  struct Case {
    uint32_t offset, length;
    bool free;
  };
  // Bytes 2, 3, 6 and 7 are locked by a. The range 0-1 ends just before them, 0-2 reaches byte 2,
  // 4-5 is the unlocked hole, 5-6 reaches byte 6, and the range from 8 runs past the end of the
  // ten-byte file, which a lock may do.
  for (const Case& c : {Case{0, 2, true}, Case{0, 3, false}, Case{4, 2, true},
                        Case{5, 2, false}, Case{8, 100, true}}) {
    // Cleared for each case, so that a kInUse left by an earlier one cannot pass for this one's
    // answer.
    e = FileError::kNone;
    EXPECT_EQ(b->Lock(c.offset, c.length, &e), c.free) << c.offset;
    if (!c.free) {
      EXPECT_EQ(e, FileError::kInUse) << c.offset;
    }
    // Drops whatever b was granted, so that no lock is carried into the next case. The locks of a
    // are untouched, and unlocking succeeds even when the refused Lock left nothing to release.
    ASSERT_TRUE(b->Unlock(0, 0xFFFFFFFF, &e));
  }
  // Closing the file releases its locks.
  ASSERT_TRUE(a->Close(&e));
  // The range 0-9 covers the bytes that a had locked, so it can be granted only if they were
  // released.
  EXPECT_TRUE(b->Lock(0, 10, &e));
  auto reader = files.Open(name, OpenMode::kRead, &e);
  ASSERT_TRUE(reader);
  // An exclusive lock needs a descriptor that is open for writing. The host answers EBADF
  // otherwise, which is mapped to kNotOpen although the file is open.
  EXPECT_FALSE(reader->Lock(0, 10, &e));
  EXPECT_EQ(e, FileError::kNotOpen);
}

TEST_F(HostFileSystemTest, ALockRefusesAnotherOpenFileAtOnce) {
  const std::string path = Path("locked");
  std::ofstream(path) << "0123456789";
  CheckLocksOfTwoOpenFiles(files_, path);
}

TEST(MemFileSystemTest, ALockRefusesAnotherOpenFileAtOnce) {
  MemFileSystem files;
  files.Put("f", std::string("0123456789"));
  CheckLocksOfTwoOpenFiles(files, "f");
}

// Checks the locks of other programs. An open file description lock and a
// classic record lock held by another process refuse the program's lock at
// once, and the program's lock refuses theirs for as long as it is held.
TEST_F(HostFileSystemTest, LocksOfOtherProgramsAndTheProgramsHoldEachOtherOff) {
  const std::string path = Path("locked");
  std::ofstream(path) << "0123456789";
  FileError e = FileError::kNone;
  auto file = files_.Open(path, OpenMode::kUpdate, &e);
  ASSERT_TRUE(file);
  {
    // The block ends this holder's life before the child takes its own lock. Otherwise the child
    // would be refused, and the second refusal would not be due to the child.
    testing::HeldLock other(path);
    ASSERT_TRUE(other.held());
    EXPECT_FALSE(file->Lock(0, 0xFFFFFFFF, &e));
    EXPECT_EQ(e, FileError::kInUse);
  }
  // A record lock (F_SETLK) belongs to its process, so a child takes one.
  int ready[2], done[2];
  // The two pipes fix the order of events. Through ready the child reports whether it got its
  // lock, and through done the parent tells it to exit. Until then the child waits in its read and
  // keeps the lock.
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  const pid_t child = fork();
  if (child == 0) {
    const int fd = ::open(path.c_str(), O_RDWR);
    // With l_start and l_len left at zero, the range runs from the first byte to the end of the
    // file, however long it grows.
    struct flock range = {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    char c = ::fcntl(fd, F_SETLK, &range) == 0 ? 'y' : 'n';
    // _exit leaves without running exit handlers or flushing stream buffers copied from the
    // parent. Returning from here would instead carry on the test run in a second process.
    if (::write(ready[1], &c, 1) != 1) _exit(1);
    if (::read(done[0], &c, 1) < 0) _exit(1);
    _exit(0);
  }
  char held = 0;
  // Blocks until the child has tried its lock, so the attempt below cannot come too early.
  ASSERT_EQ(::read(ready[0], &held, 1), 1);
  EXPECT_EQ(held, 'y');
  // The first holder's refusal left kInUse here, which would hide a missing code.
  e = FileError::kNone;
  EXPECT_FALSE(file->Lock(0, 0xFFFFFFFF, &e));
  EXPECT_EQ(e, FileError::kInUse);
  ASSERT_EQ(::write(done[1], "x", 1), 1);
  int status = 0;
  // A record lock goes away when its process ends, so the wait must come before the parent tries
  // the lock again.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
  // Now that the holder is gone, the program gets the lock, and the lock
  // refuses others.
  ASSERT_TRUE(file->Lock(0, 0xFFFFFFFF, &e));
  // Without waiting, since this process holds the lock itself and a waiting call could not return
  // until it was released.
  EXPECT_FALSE(testing::HeldLock(path, /*wait=*/false).held());
  ASSERT_TRUE(file->Close(&e));
  EXPECT_TRUE(testing::HeldLock(path, /*wait=*/false).held());
}

TEST_F(HostFileSystemTest, RefusalsGiveTheirCodes) {
  // An empty name is refused before any system call. A directory opened for reading passes the
  // host's open and is refused by the check of its kind, while one opened for update already fails
  // with EISDIR; both give kProtected. The devices can be opened, but are refused because they are
  // not regular files.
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
    // Of these names, only the directory names a directory.
    EXPECT_EQ(files_.IsDirectory(c.name), c.name == dir_.string()) << c.name;
  }
}

TEST_F(HostFileSystemTest, FifoIsRefusedWithoutBlocking) {
  ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
  // The modes reach the same code by different routes. For kRead and kUpdate the open succeeds and
  // the check of the file's kind refuses the FIFO. For kCreate, a write-only open without blocking
  // fails with ENXIO as there is no reader, and that too is mapped to kUnknownDevice.
  for (OpenMode mode :
       {OpenMode::kRead, OpenMode::kUpdate, OpenMode::kCreate}) {
    FileError e = FileError::kNone;
    EXPECT_EQ(files_.Open(Path("pipe"), mode, &e), nullptr);
    EXPECT_EQ(e, FileError::kUnknownDevice);
  }
  FileError e = FileError::kNone;
  // Delete looks at the kind before it unlinks, and reports kProtected for anything that is
  // neither a regular file nor a directory as well, where Open would say kUnknownDevice.
  EXPECT_FALSE(files_.Delete(Path("pipe"), &e));
  EXPECT_EQ(e, FileError::kProtected);
  EXPECT_TRUE(fs::exists(Path("pipe")));
}

TEST_F(HostFileSystemTest, DeleteRemovesRegularFilesOnly) {
  std::ofstream(Path("f")) << "x";
  fs::create_directory(Path("d"));
  FileError e = FileError::kNone;
  EXPECT_TRUE(files_.Delete(Path("f"), &e));
  EXPECT_FALSE(fs::exists(Path("f")));
  // The name is already gone, so the stat that comes before the unlink fails with ENOENT.
  EXPECT_FALSE(files_.Delete(Path("f"), &e));
  EXPECT_EQ(e, FileError::kNotFound);
  EXPECT_FALSE(files_.Delete(Path("d"), &e));
  EXPECT_EQ(e, FileError::kProtected);
  EXPECT_TRUE(fs::is_directory(Path("d")));
}

TEST_F(HostFileSystemTest, ReadOnlyFileCannotBeUpdated) {
  // The host does not hold root to the permission bits, so the refusal could not be seen.
  if (geteuid() == 0) GTEST_SKIP() << "root may write any file";
  std::ofstream(Path("ro")) << "x";
  fs::permissions(Path("ro"), fs::perms::owner_read);
  FileError e = FileError::kNone;
  EXPECT_EQ(files_.Open(Path("ro"), OpenMode::kUpdate, &e), nullptr);
  EXPECT_EQ(e, FileError::kProtected);
}

// --- Replacing a file whole: CreateBeside and Rename ------------------------

// Writes text to a new file beside name and closes it. Returns the new
// file's name, or "" on failure.
std::string WriteBeside(FileSystem& files, const std::string& name,
                        const std::string& text) {
  FileError e = FileError::kNone;
  std::string created;
  auto f = files.CreateBeside(name, &created, &e);
  if (!f) return "";
  const auto* data = reinterpret_cast<const uint8_t*>(text.data());
  // The order matters: the data is committed before the caller can rename the file, so the final
  // name does not come to stand for contents that never reached the medium. The first failing step
  // skips the rest, and the unfinished file is left for the file system object to remove.
  if (!f->Write(data, text.size(), &e) || !f->Commit(&e) || !f->Close(&e)) {
    return "";
  }
  return created;
}

TEST_F(HostFileSystemTest, ReplacesAFileWholeAndKeepsItsPermissions) {
  const bool root = geteuid() == 0;
  for (mode_t mode : {0600, 0640, 0755, 0444}) {
    if (mode == 0444 && !root) continue;  // not writable: refused below
    const std::string old = Path("OLD.SPC");
    std::ofstream(old) << "old data";
    // Set explicitly, because the umask may have taken bits away when the stream created the file.
    ASSERT_EQ(chmod(old.c_str(), mode), 0);
    if (root) {
      // Only root can give a file away. These ids differ from root's own, so a replacement that
      // did not take over the owner would show 0 instead.
      ASSERT_EQ(chown(old.c_str(), 1234, 5678), 0);
    }

    const std::string created = WriteBeside(files_, old, "new data");
    ASSERT_NE(created, "") << std::oct << mode;
    // A rename works only within one file system, so the new file has to be made in the folder of
    // the old one.
    EXPECT_EQ(fs::path(created).parent_path(), dir_);
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // prefix, here "OLD.SPC~" after the folder.
    EXPECT_EQ(created.rfind(old + "~", 0), 0u) << created;
    EXPECT_EQ(ReadAll(old), "old data");  // untouched until the rename
    FileError e = FileError::kNone;
    ASSERT_TRUE(files_.Rename(created, old, &e)) << static_cast<int>(e);
    EXPECT_EQ(ReadAll(old), "new data");
    struct stat st;
    ASSERT_EQ(stat(old.c_str(), &st), 0);
    // The mask removes the bits for the file's type and keeps the permissions with the set-id and
    // sticky bits.
    EXPECT_EQ(st.st_mode & 07777, mode) << std::oct << mode;
    if (root) {
      EXPECT_EQ(st.st_uid, 1234u);
      EXPECT_EQ(st.st_gid, 5678u);
    }
    EXPECT_EQ(Listing(dir_), std::vector<std::string>{"OLD.SPC"});
    // Each mode starts again from a newly made old file.
    fs::remove(old);
  }
}

TEST_F(HostFileSystemTest, ANewNameGetsTheModeOfACreatedFile) {
  // The umask belongs to the whole process, so it is put back right after the call, before an
  // assertion can leave the test. A created file asks for 0666, and 0666 without the bits of 027
  // is 0640.
  const mode_t before = umask(027);
  const std::string created = WriteBeside(files_, Path("NEW.SPC"), "x");
  umask(before);
  ASSERT_NE(created, "");
  FileError e = FileError::kNone;
  ASSERT_TRUE(files_.Rename(created, Path("NEW.SPC"), &e));
  struct stat st;
  ASSERT_EQ(stat(Path("NEW.SPC").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(HostFileSystemTest, NewFilesNeverShareANameAndAreGoneWithTheirOwner) {
  std::vector<std::string> created;
  {
    // A file system of its own, rather than the fixture's, lets its destructor run in the middle
    // of the test.
    HostFileSystem files;
    for (int i = 0; i < kMaxTemporaryFiles; ++i) {
      created.push_back(WriteBeside(files, Path("A.SPC"), std::to_string(i)));
      EXPECT_EQ(ReadAll(created[i]), std::to_string(i));
    }
    std::vector<std::string> sorted = created;
    std::sort(sorted.begin(), sorted.end());
    // std::unique compares neighbours only, hence the sort. It returns the end just when no name
    // occurs twice.
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
    // A new file beyond the number that the signal handler can remove is
    // not made at all.
    FileError e = FileError::kNone;
    std::string more;
    EXPECT_EQ(files.CreateBeside(Path("A.SPC"), &more, &e), nullptr);
    EXPECT_EQ(e, FileError::kFileSystem);
    // The refused call left no file behind, and none of the calls took an earlier file, still in
    // use, for a leftover to be removed.
    EXPECT_EQ(Listing(dir_).size(), static_cast<size_t>(kMaxTemporaryFiles));
    // Rename and Delete both drop the file's entry and its slot. The destructor then unlinks the
    // remaining files and leaves A.SPC, which holds the "3" written in round 3.
    ASSERT_TRUE(files.Rename(created[3], Path("A.SPC"), &e));
    ASSERT_TRUE(files.Delete(created[4], &e));
  }
  // Once the file system is destroyed, only the renamed file is left.
  EXPECT_EQ(Listing(dir_), std::vector<std::string>{"A.SPC"});
  EXPECT_EQ(ReadAll(Path("A.SPC")), "3");
}

TEST_F(HostFileSystemTest, TheSignalHandlersRemovalTakesOnlyUnfinishedFiles) {
  const std::string done = WriteBeside(files_, Path("DONE.SPC"), "done");
  FileError e = FileError::kNone;
  ASSERT_TRUE(files_.Rename(done, Path("DONE.SPC"), &e));
  // This file is finished on disk but not renamed, so it still has its slot. The first one gave
  // its slot up in Rename, which is why DONE.SPC survives the removal.
  const std::string pending = WriteBeside(files_, Path("DONE.SPC"), "half");
  ASSERT_TRUE(fs::exists(pending));
  RemoveTemporaryFiles();  // what a fatal signal's handler does
  EXPECT_EQ(Listing(dir_), std::vector<std::string>{"DONE.SPC"});
  EXPECT_EQ(ReadAll(Path("DONE.SPC")), "done");
}

TEST_F(HostFileSystemTest, CreateBesideRefusesWhatCannotBeWritten) {
  fs::create_directory(Path("dir"));
  ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
  std::ofstream(Path("ro")) << "x";
  fs::permissions(Path("ro"), fs::perms::owner_read);
  // A missing folder is noticed only when the new file is created: the check before it accepts a
  // name that does not exist. The other names are refused before anything is created, from the
  // name itself or from the kind and permissions of what is there.
  struct Case {
    std::string name;
    FileError error;
  } cases[] = {
      {Path("missing/A.SPC"), FileError::kNotFound},
      {Path("dir"), FileError::kProtected},
      {Path("dir") + "/", FileError::kProtected},
      {Path("pipe"), FileError::kUnknownDevice},
      {"/dev/null", FileError::kUnknownDevice},
      {"", FileError::kBadName},
      {Path("ro"), FileError::kProtected},
  };
  for (const Case& c : cases) {
    if (c.name == Path("ro") && geteuid() == 0) continue;  // root may write
    FileError e = FileError::kNone;
    std::string created;
    EXPECT_EQ(files_.CreateBeside(c.name, &created, &e), nullptr) << c.name;
    EXPECT_EQ(e, c.error) << c.name;
  }
  // No refused call left a file behind. The extra parentheses keep the commas inside the braces
  // from splitting the macro's arguments.
  EXPECT_EQ(Listing(dir_), (std::vector<std::string>{"dir", "pipe", "ro"}));
}

TEST_F(HostFileSystemTest, RenameRefusesToReplaceAnythingButAFile) {
  fs::create_directory(Path("dir"));
  ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
  for (const std::string& to : {Path("dir"), Path("pipe")}) {
    // Each round makes its own file, because the refused rename leaves it in place and the round
    // then deletes it.
    const std::string created = WriteBeside(files_, Path("A"), "a");
    FileError e = FileError::kNone;
    // The check of the target's kind has to come before the host's rename, which would replace a
    // FIFO with the new file without complaint.
    EXPECT_FALSE(files_.Rename(created, to, &e)) << to;
    EXPECT_EQ(e, to == Path("dir") ? FileError::kProtected
                                   : FileError::kUnknownDevice);
    EXPECT_TRUE(fs::exists(created));
    ASSERT_TRUE(files_.Delete(created, &e));
  }
  EXPECT_TRUE(fs::is_directory(Path("dir")));
  EXPECT_TRUE(fs::is_fifo(Path("pipe")));
}

TEST_F(HostFileSystemTest, ALinkKeepsPointingAtTheReplacedFile) {
  fs::create_directory(Path("real"));
  std::ofstream(Path("real/HOST.SPC")) << "old";
  fs::create_symlink(Path("real/HOST.SPC"), Path("LINK"));
  // CreateBeside and Rename each follow the link by themselves. The new file is therefore made in
  // real, next to the file it replaces, and the rename hits HOST.SPC. Renaming over LINK itself
  // would put a regular file in the link's place and leave the old text in real.
  const std::string created = WriteBeside(files_, Path("LINK"), "new");
  EXPECT_EQ(fs::path(created).parent_path(), dir_ / "real");
  FileError e = FileError::kNone;
  ASSERT_TRUE(files_.Rename(created, Path("LINK"), &e));
  EXPECT_TRUE(fs::is_symlink(Path("LINK")));
  EXPECT_EQ(ReadAll(Path("real/HOST.SPC")), "new");
  EXPECT_EQ(Listing(dir_ / "real"), std::vector<std::string>{"HOST.SPC"});
}

TEST_F(HostFileSystemTest, ANameInAnotherCaseReplacesTheFileThatIsThere) {
  std::ofstream(Path("MYTERM.SPC")) << "old";
  // Both calls must resolve the typed name to the spelling on disk. If Rename did not, a host that
  // tells case apart would end up with two files, MYTERM.SPC and myterm.spc.
  const std::string created = WriteBeside(files_, Path("myterm.spc"), "new");
  FileError e = FileError::kNone;
  ASSERT_TRUE(files_.Rename(created, Path("myterm.spc"), &e));
  EXPECT_EQ(Listing(dir_), std::vector<std::string>{"MYTERM.SPC"});
  EXPECT_EQ(ReadAll(Path("MYTERM.SPC")), "new");
}

TEST(FileErrorTest, ErrnoTable) {
  // EMFILE stands for the values without a case of their own, which all become kFileSystem.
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
      {EEXIST, FileError::kInUse},         {EIO, FileError::kHardData},
      {ENXIO, FileError::kUnknownDevice},  {EBADF, FileError::kNotOpen},
      {ENOMEDIUM, FileError::kOffline},    {EMFILE, FileError::kFileSystem},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileErrorFromErrno(c.err), c.code) << c.err;
  }
  // The errors of a lock: another holder has it, or no lock can be had at
  // all.
  struct {
    int err;
    FileError code;
  } locks[] = {
      {EAGAIN, FileError::kInUse},     {EACCES, FileError::kInUse},
      {ENOLCK, FileError::kOperation}, {EINVAL, FileError::kOperation},
      {ENOSYS, FileError::kOperation}, {EOPNOTSUPP, FileError::kOperation},
      {EBADF, FileError::kNotOpen},    {EIO, FileError::kHardData},
  };
  // EACCES and EINVAL are in both tables with different answers: kProtected and kBadName for a
  // file, kInUse and kOperation for a lock. EBADF and EIO have no meaning of their own for a lock
  // and fall through to the general mapping.
  for (const auto& c : locks) {
    EXPECT_EQ(FileErrorFromLockErrno(c.err), c.code) << c.err;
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
  // Offset 2 is the 'c' of "abc". The change is visible by name at once, before the file is
  // committed or closed.
  ASSERT_TRUE(f->Seek(2, &e));
  ASSERT_TRUE(f->Write(z, 1, &e));
  EXPECT_EQ(files.GetText("x"), "abZ");
  auto r = files.Open("x", OpenMode::kRead, &e);
  EXPECT_FALSE(r->Write(z, 1, &e));
  EXPECT_EQ(e, FileError::kProtected);
}

TEST(MemFileSystemTest, ReplacesAFileWholeByCreateBesideAndRename) {
  MemFileSystem files;
  files.Put("SUB/OLD", std::string("old"));
  files.AddDirectory("DIR");
  // The names are typed in lower case but find the upper-case entry. The suffix is a running
  // number here, not a random one, so the test can state the names in full.
  const std::string first = WriteBeside(files, "sub/old", "new");
  const std::string second = WriteBeside(files, "sub/old", "other");
  EXPECT_EQ(first, "SUB/OLD~00000001");
  EXPECT_EQ(second, "SUB/OLD~00000002");
  FileInfo before, after;
  FileError e = FileError::kNone;
  // Taken before the rename, while the file still has its first name, so that comparing it with
  // the later Stat shows that the file was moved and not copied.
  ASSERT_TRUE(files.Stat(first, &before, &e));
  ASSERT_TRUE(files.Rename(first, "sub/old", &e));
  ASSERT_TRUE(files.Stat("SUB/OLD", &after, &e));
  EXPECT_TRUE(SameFile(before, after));  // the renamed file itself
  EXPECT_EQ(files.GetText("SUB/OLD"), "new");
  // The second file was never renamed or deleted, so it stays listed beside the finished one.
  EXPECT_EQ(files.Names(),
            (std::vector<std::string>{"SUB/OLD", "SUB/OLD~00000002"}));
  std::string created;
  EXPECT_EQ(files.CreateBeside("NONE/X", &created, &e), nullptr);
  EXPECT_EQ(e, FileError::kNotFound);
  EXPECT_EQ(files.CreateBeside("DIR", &created, &e), nullptr);
  EXPECT_EQ(e, FileError::kProtected);
  EXPECT_FALSE(files.Rename(second, "DIR", &e));
  EXPECT_EQ(e, FileError::kProtected);
  // A missing source is refused without harm to the target, which the last line confirms.
  EXPECT_FALSE(files.Rename("MISSING", "SUB/OLD", &e));
  EXPECT_EQ(e, FileError::kNotFound);
  EXPECT_EQ(files.GetText("SUB/OLD"), "new");
}

// base_ comes first because files_ is built on it. Tests reach into base_ directly to prepare
// files and to see what got past the planted faults.
class FaultyFileSystemTest : public ::testing::Test {
 protected:
  MemFileSystem base_;
  FaultyFileSystem files_{base_};
};

TEST_F(FaultyFileSystemTest, FailsExactlyThePlantedCall) {
  // Calls are counted from 1, so this strikes the second write and no other.
  files_.FailAt(FileOp::kWrite, 2, FileError::kHardData);
  FileError e = FileError::kNone;
  auto f = files_.Open("f", OpenMode::kCreate, &e);
  ASSERT_TRUE(f);
  const uint8_t b[] = {'1', '2', '3'};
  EXPECT_TRUE(f->Write(b, 1, &e));
  EXPECT_FALSE(f->Write(b + 1, 1, &e));
  EXPECT_EQ(e, FileError::kHardData);
  EXPECT_TRUE(f->Write(b + 2, 1, &e));
  // The refused '2' was not stored and did not move the offset, so '3' follows '1' directly. The
  // failed call still counts, which makes three.
  EXPECT_EQ(base_.GetText("f"), "13");
  EXPECT_EQ(files_.calls(FileOp::kWrite), 3);
  EXPECT_TRUE(files_.fault_hit());
}

TEST_F(FaultyFileSystemTest, FailingOpenAndDeleteTouchNothing) {
  base_.Put("f", std::string("data"));
  // kCreate would empty the file, so the intact "data" shows that the fault strikes before the
  // call reaches the base.
  files_.FailAt(FileOp::kOpen, 1, FileError::kInUse);
  FileError e = FileError::kNone;
  EXPECT_EQ(files_.Open("f", OpenMode::kCreate, &e), nullptr);
  EXPECT_EQ(e, FileError::kInUse);
  EXPECT_EQ(base_.GetText("f"), "data");
  files_.FailAt(FileOp::kDelete, 1, FileError::kProtected);
  EXPECT_FALSE(files_.Delete("f", &e));
  EXPECT_TRUE(base_.Exists("f"));
}

TEST_F(FaultyFileSystemTest, FailingCloseStillCloses) {
  files_.FailAt(FileOp::kClose, 1, FileError::kHardData);
  FileError e = FileError::kNone;
  auto f = files_.Open("f", OpenMode::kCreate, &e);
  // The file counts as closed although the call failed, so the second Close gives kNotOpen. Host
  // files act alike: they forget the descriptor before they close it.
  EXPECT_FALSE(f->Close(&e));
  EXPECT_EQ(e, FileError::kHardData);
  EXPECT_FALSE(f->Close(&e));
  EXPECT_EQ(e, FileError::kNotOpen);
}

TEST_F(FaultyFileSystemTest, ActionsRunJustBeforeTheirCall) {
  base_.Put("f", std::string("abcdef"));
  FileError e = FileError::kNone;
  auto f = files_.Open("f", OpenMode::kUpdate, &e);
  ASSERT_TRUE(f);
  std::vector<std::string> seen;
  // Runs at the second ReadAt below, after the WriteAt, and therefore sees "abcdeZ". The open file
  // goes on reading its own old data although the name now leads to another file.
  files_.RunBefore(FileOp::kRead, 2, [&] {
    seen.push_back(base_.GetText("f"));
    base_.Put("f", std::string("changed"));  // a new file at the name
  });
  files_.RunBefore(FileOp::kLock, 1, [&] { seen.push_back("lock"); });
  // The action runs before a fault planted at the same call.
  files_.FailAt(FileOp::kLock, 1, FileError::kInUse);
  uint8_t buf[8];
  size_t got = 0;
  const uint8_t z[] = {'Z'};
  ASSERT_TRUE(f->ReadAt(0, buf, 2, &got, &e));
  ASSERT_TRUE(f->WriteAt(5, z, 1, &e));
  ASSERT_TRUE(f->ReadAt(0, buf, 8, &got, &e));
  EXPECT_EQ(std::string(buf, buf + got), "abcdeZ");  // still the open file
  EXPECT_FALSE(f->Lock(0, 6, &e));
  EXPECT_EQ(e, FileError::kInUse);
  // The fault was planted for the first lock call alone, so the same request now succeeds.
  EXPECT_TRUE(f->Lock(0, 6, &e));
  EXPECT_TRUE(f->Unlock(0, 6, &e));
  EXPECT_EQ(seen, (std::vector<std::string>{"abcdeZ", "lock"}));
  EXPECT_EQ(base_.GetText("f"), "changed");
  EXPECT_EQ(files_.calls(FileOp::kRead), 2);
  EXPECT_EQ(files_.calls(FileOp::kWrite), 1);
  // Unlock counts as a lock call too: two calls of Lock and one of Unlock.
  EXPECT_EQ(files_.calls(FileOp::kLock), 3);
}

TEST_F(FaultyFileSystemTest, BadRangeAndSpaceLimitStrikePositionedCalls) {
  base_.Put("f", std::string("abcdef"));
  // The end of the range is exclusive, so only byte 4 is bad. Bytes 0-3 can be read, a read of
  // bytes 3-4 touches it and fails, and a read of byte 5 passes.
  files_.FailReadsTouching(4, 5, FileError::kHardData);
  FileError e = FileError::kNone;
  auto f = files_.Open("f", OpenMode::kUpdate, &e);
  uint8_t buf[8];
  size_t got = 0;
  EXPECT_TRUE(f->ReadAt(0, buf, 4, &got, &e));
  EXPECT_FALSE(f->ReadAt(3, buf, 2, &got, &e));
  EXPECT_EQ(e, FileError::kHardData);
  EXPECT_TRUE(f->ReadAt(5, buf, 1, &got, &e));
  files_.LimitSpace(1);
  const uint8_t xy[] = {'X', 'Y'};
  // The limit counts bytes written, even where the file does not grow. Of the two bytes only 'X'
  // fits, so it replaces 'b' and the 'c' stays.
  EXPECT_FALSE(f->WriteAt(1, xy, 2, &e));
  EXPECT_EQ(e, FileError::kDeviceFull);
  EXPECT_EQ(base_.GetText("f"), "aXcdef");
}

TEST_F(FaultyFileSystemTest, SpaceLimitWritesWhatFits) {
  files_.LimitSpace(4);
  FileError e = FileError::kNone;
  auto f = files_.Open("f", OpenMode::kCreate, &e);
  const uint8_t b[] = {'a', 'b', 'c', 'd', 'e', 'f'};
  EXPECT_TRUE(f->Write(b, 3, &e));
  // Three of the four bytes are used up, so one more fits: 'd' is stored before the call fails
  // with kDeviceFull.
  EXPECT_FALSE(f->Write(b + 3, 3, &e));
  EXPECT_EQ(e, FileError::kDeviceFull);
  EXPECT_EQ(base_.GetText("f"), "abcd");
}

TEST_F(FaultyFileSystemTest,
       NewFilesCountAsOpensAndAFailedRenameChangesNothing) {
  base_.Put("f", std::string("old"));
  // CreateBeside counts as an open, so this fault strikes the first attempt, and the one made
  // through WriteBeside is the second open and passes.
  files_.FailAt(FileOp::kOpen, 1, FileError::kDeviceFull);
  files_.FailAt(FileOp::kRename, 1, FileError::kProtected);
  FileError e = FileError::kNone;
  std::string created;
  EXPECT_EQ(files_.CreateBeside("f", &created, &e), nullptr);
  EXPECT_EQ(e, FileError::kDeviceFull);
  created = WriteBeside(files_, "f", "new");
  ASSERT_NE(created, "");
  EXPECT_FALSE(files_.Rename(created, "f", &e));
  EXPECT_EQ(e, FileError::kProtected);
  EXPECT_EQ(base_.GetText("f"), "old");
  // The failed rename kept the new file under its own name, so the same rename can simply be tried
  // again.
  EXPECT_TRUE(files_.Rename(created, "f", &e));
  EXPECT_EQ(base_.GetText("f"), "new");
  EXPECT_EQ(files_.calls(FileOp::kOpen), 2);
  EXPECT_EQ(files_.calls(FileOp::kRename), 2);
}

}  // namespace
}  // namespace pc
