// Tests that a save's new file belongs to its run: a later save of the same
// name removes what dead runs left behind, but never a file that a live run
// is writing. Also tests the two ways in which a new file takes its name:
// over the file that is there, or only where there is no file, including
// through a symbolic link that does not lead to a file yet.
#include "host/host_temporary_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/host_file_system.h"
#include "host/temporary_files.h"
#include "host/testing/host_locks.h"
#include "host/testing/scratch_folder.h"
#include "pc/testing/mem_file_system.h"

namespace pc {
namespace {

namespace fs = std::filesystem;
using testing::Listing;
using testing::ReadAll;

// Writes text to a new file beside name and closes it. Returns the new
// file's name, or "" on failure.
std::string WriteBeside(FileSystem& files, const std::string& name,
                        const std::string& text) {
  FileError e = FileError::kNone;
  std::string created;
  auto f = files.CreateBeside(name, &created, &e);
  if (!f) return "";
  const auto* data = reinterpret_cast<const uint8_t*>(text.data());
  if (!f->Write(data, text.size(), &e) || !f->Close(&e)) return "";
  return created;
}

class HostTemporaryTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (pid_t pid : children_) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }
  std::string Path(const std::string& name) { return (dir_ / name).string(); }

  // Starts another run that makes a new file beside name and closes it. The
  // run then either dies at once, leaving things as a kill would (nothing
  // cleans up), or stops and stays alive. Returns the new file's name.
  std::string OtherRun(const std::string& name, bool dies) {
    int names[2];
    EXPECT_EQ(pipe(names), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      ::close(names[0]);
      auto files = std::make_unique<HostFileSystem>();
      const std::string created = WriteBeside(*files, name, "theirs");
      if (::write(names[1], created.data(), created.size()) < 0) _exit(1);
      ::close(names[1]);
      if (dies) _exit(0);  // no destructor: the file stays
      ::raise(SIGSTOP);
      _exit(0);
    }
    ::close(names[1]);
    std::string created;
    char buf[4096];
    for (ssize_t n; (n = ::read(names[0], buf, sizeof buf)) > 0;) {
      created.append(buf, static_cast<size_t>(n));
    }
    ::close(names[0]);
    if (dies) {
      ::waitpid(pid, nullptr, 0);
    } else {
      children_.push_back(pid);
    }
    return created;
  }

  testing::ScratchFolder folder_{"pc_temporary_test"};
  const fs::path dir_ = folder_.path();
  std::vector<pid_t> children_;
};

TEST_F(HostTemporaryTest, ASaveRemovesTheLeftoversOfDeadRunsOnly) {
  std::ofstream(Path("A.SPC")) << "old";
  const std::string dead = OtherRun(Path("A.SPC"), /*dies=*/true);
  const std::string live = OtherRun(Path("A.SPC"), /*dies=*/false);
  ASSERT_NE(dead, "");
  ASSERT_NE(live, "");
  // Adds a leftover of an earlier version, which did not mark its files
  // with a lock, names of another kind, and a leftover of another file.
  std::ofstream(Path("A.SPC~0badf00d")) << "left";
  std::ofstream(Path("A.SPC~0BADF00D")) << "not ours";
  std::ofstream(Path("A.SPC~1234")) << "not ours";
  std::ofstream(Path("B.SPC~00000001")) << "another's";
  // Adds a file that another program holds a lock on. It counts as alive,
  // whoever holds the lock.
  std::ofstream(Path("A.SPC~0000beef")) << "held";
  testing::HeldLock holder(Path("A.SPC~0000beef"));
  ASSERT_TRUE(holder.held());

  HostFileSystem files;
  const std::string mine = WriteBeside(files, Path("A.SPC"), "mine");
  ASSERT_NE(mine, "");
  std::vector<std::string> expected = {"A.SPC",
                                       "A.SPC~0000beef",
                                       "A.SPC~0BADF00D",
                                       "A.SPC~1234",
                                       "B.SPC~00000001",
                                       fs::path(live).filename().string(),
                                       fs::path(mine).filename().string()};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Listing(dir_), expected);
  EXPECT_EQ(ReadAll(live), "theirs");
  EXPECT_EQ(ReadAll(mine), "mine");

  // A second save of this run also leaves the run's own first file alone.
  // Once the other run is dead (SIGKILL), the next save removes its file.
  const std::string second = WriteBeside(files, Path("A.SPC"), "second");
  EXPECT_TRUE(fs::exists(mine));
  ::kill(children_[0], SIGKILL);
  ::waitpid(children_[0], nullptr, 0);
  children_.clear();
  const std::string third = WriteBeside(files, Path("A.SPC"), "third");
  EXPECT_FALSE(fs::exists(live));
  EXPECT_TRUE(fs::exists(mine));
  EXPECT_TRUE(fs::exists(second));
  EXPECT_TRUE(fs::exists(third));
}

TEST_F(HostTemporaryTest, ANewFileIsLockedUntilRenamedEvenWhenClosed) {
  HostFileSystem files;
  const std::string created = WriteBeside(files, Path("A.SPC"), "x");
  ASSERT_NE(created, "");
  // The writer has closed the file, but it still belongs to its run.
  EXPECT_FALSE(testing::HeldLock(created, /*wait=*/false).held());
  FileError e = FileError::kNone;
  ASSERT_TRUE(files.Rename(created, Path("A.SPC"), &e));
  EXPECT_TRUE(testing::HeldLock(Path("A.SPC"), /*wait=*/false).held());
}

// On the in-memory files, the open files of a killed run are closed, and
// nothing that the run still does while it unwinds takes effect. The next
// run's save removes what the killed run left, but not the live run's own
// new files.
TEST(MemTemporaryTest, AKilledRunsLeftoversGoWithTheNextSave) {
  MemFileSystem files;
  files.Put("A.SPC", std::string("old"));
  files.Put("A.SPC~0badf00d", std::string("left by an earlier crash"));
  files.Put("B.SPC~00000001", std::string("another's"));
  FileError e = FileError::kNone;
  std::string dead;
  auto open = files.CreateBeside("A.SPC", &dead, &e);
  ASSERT_TRUE(open);
  auto locked = files.Open("A.SPC", OpenMode::kUpdate, &e);
  ASSERT_TRUE(locked && locked->Lock(0, 10, &e));
  // This first save has already removed the file of the earlier crash.
  EXPECT_FALSE(files.Exists("A.SPC~0badf00d"));

  files.KillRun();
  const uint8_t byte = 'x';
  EXPECT_FALSE(open->Write(&byte, 1, &e));
  EXPECT_EQ(e, FileError::kNotOpen);
  EXPECT_FALSE(files.Delete(dead, &e));
  EXPECT_EQ(files.Open("A.SPC", OpenMode::kRead, &e), nullptr);
  EXPECT_EQ(e, FileError::kNotOpen);
  open.reset();
  locked.reset();
  EXPECT_TRUE(files.Exists(dead));

  files.StartRun();
  // The dead run's lock ended with the run.
  auto other = files.Open("A.SPC", OpenMode::kUpdate, &e);
  ASSERT_TRUE(other);
  EXPECT_TRUE(other->Lock(0, 10, &e));
  const std::string first = WriteBeside(files, "A.SPC", "first");
  ASSERT_NE(first, "");
  EXPECT_FALSE(files.Exists(dead));
  const std::string second = WriteBeside(files, "A.SPC", "second");
  EXPECT_TRUE(files.Exists(first));
  EXPECT_TRUE(files.Exists(second));
  EXPECT_TRUE(files.Exists("B.SPC~00000001"));
}

TEST(TemporaryNameTest, OnlyTheNameAndEightLowerCaseHexDigits) {
  EXPECT_TRUE(IsTemporaryNameOf("A.SPC~0badf00d", "A.SPC"));
  EXPECT_TRUE(IsTemporaryNameOf("A.SPC~00000000", "A.SPC"));
  for (const char* other :
       {"A.SPC~0BADF00D", "A.SPC~0badf00", "A.SPC~0badf00dd", "A.SPC-0badf00d",
        "B.SPC~0badf00d", "A.SPC~0badf00g", "A.SPC", "xA.SPC~0badf00d"}) {
    EXPECT_FALSE(IsTemporaryNameOf(other, "A.SPC")) << other;
  }
}

// Checks RenameNoReplace, which renames to a free name in one step. While a
// file has the name, the rename is refused with kInUse. The host files and
// the in-memory files behave alike.
void CheckRenameNoReplace(FileSystem& files, const std::string& name,
                          const std::function<std::string()>& contents) {
  const std::string first = WriteBeside(files, name, "first");
  const std::string second = WriteBeside(files, name, "second");
  ASSERT_NE(first, "");
  ASSERT_NE(second, "");
  FileError e = FileError::kNone;
  ASSERT_TRUE(files.RenameNoReplace(first, name, &e));
  EXPECT_EQ(contents(), "first");
  EXPECT_FALSE(files.RenameNoReplace(second, name, &e));
  EXPECT_EQ(e, FileError::kInUse);
  EXPECT_EQ(contents(), "first");
  ASSERT_TRUE(files.Rename(second, name, &e));
  EXPECT_EQ(contents(), "second");
}

TEST_F(HostTemporaryTest, RenameNoReplaceTakesOnlyAFreeName) {
  HostFileSystem files;
  CheckRenameNoReplace(files, Path("N.SPC"),
                       [&] { return ReadAll(Path("N.SPC")); });
  EXPECT_EQ(Listing(dir_), std::vector<std::string>{"N.SPC"});
}

TEST(MemTemporaryTest, RenameNoReplaceTakesOnlyAFreeName) {
  MemFileSystem files;
  CheckRenameNoReplace(files, "N.SPC", [&] { return files.GetText("N.SPC"); });
  EXPECT_EQ(files.Names(), std::vector<std::string>{"N.SPC"});
}

// A save through a symbolic link to a name that does not exist yet creates
// that file, as editors do, and keeps the link. A chain of links that goes
// round in a circle is refused.
TEST_F(HostTemporaryTest, ADanglingLinkGetsItsTargetCreated) {
  fs::create_directory(Path("real"));
  fs::create_symlink("real/NEW.SPC", Path("LINK"));
  fs::create_symlink("LINK", Path("LINK2"));
  fs::create_symlink("LOOP2", Path("LOOP1"));
  fs::create_symlink("LOOP1", Path("LOOP2"));
  HostFileSystem files;
  for (bool no_replace : {true, false}) {
    SCOPED_TRACE(no_replace ? "RenameNoReplace" : "Rename");
    fs::remove(Path("real/NEW.SPC"));
    const std::string created = WriteBeside(files, Path("LINK2"), "new");
    ASSERT_NE(created, "");
    EXPECT_EQ(fs::path(created).parent_path(), dir_ / "real");
    FileError e = FileError::kNone;
    ASSERT_TRUE(no_replace ? files.RenameNoReplace(created, Path("LINK2"), &e)
                           : files.Rename(created, Path("LINK2"), &e))
        << static_cast<int>(e);
    EXPECT_TRUE(fs::is_symlink(Path("LINK")));
    EXPECT_TRUE(fs::is_symlink(Path("LINK2")));
    EXPECT_EQ(ReadAll(Path("real/NEW.SPC")), "new");
    EXPECT_EQ(Listing(dir_ / "real"), std::vector<std::string>{"NEW.SPC"});
  }
  FileError e = FileError::kNone;
  std::string created;
  EXPECT_EQ(files.CreateBeside(Path("LOOP1"), &created, &e), nullptr);
  EXPECT_EQ(e, FileError::kBadName);
}

}  // namespace
}  // namespace pc
