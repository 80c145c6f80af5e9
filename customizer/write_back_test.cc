// Tests of the write-back when the file changes while the form is shown or
// while the write-back runs. The write-back writes only into the file that
// it found the block in, and only while that file still holds the bytes
// that it read. It writes under a lock that another pztune waits for, and
// it never makes the file longer.
#include "customizer/write_back.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "customizer/messages.h"
#include "customizer/pztune.h"
#include "customizer/sample_viewer.h"
#include "customizer/testing/pztune_rig.h"
#include "host/host_file_system.h"
#include "host/testing/host_locks.h"
#include "pc/keys.h"
#include "pc/machine.h"
#include "pc/run.h"
#include "pc/testing/faulty_file_system.h"
#include "pc/testing/headless.h"

namespace customizer {
namespace {

namespace fs = std::filesystem;
namespace key = pc::key;
using Bytes = std::vector<uint8_t>;

constexpr size_t BLOCK_POS =
    SampleViewer::SIGNATURE_OFFSET + SIGNATURE_TO_BLOCK;

void write_file(const fs::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<long>(bytes.size()));
}

Bytes read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

uint64_t inode_of(const fs::path& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Returns the image after the edit that the tests below make on the form:
// the key numbers of "Help" and "Page/Half" swapped.
Bytes with_keys_swapped(Bytes image) {
  image[BLOCK_POS + 6] = 2;
  image[BLOCK_POS + 13] = 1;
  return image;
}

// Returns a newer copy of the viewer. It has the same signature, but ten of
// the block's own bytes differ; they are entry data, which the form never
// shows.
Bytes newer_copy(Bytes image) {
  for (size_t i = 0; i < 10; ++i) image[BLOCK_POS + 7 + i] ^= 0x5A;
  return image;
}

// Holds the sample viewer file in a folder of its own and runs pztune on it
// through a fault-injecting layer over the host's files. The folder is
// drive A:, and the file is A:PZ.EXE.
class HostViewer {
 public:
  HostViewer() {
    char tmpl[] = "/tmp/pztune_write_back_XXXXXX";
    EXPECT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    path_ = dir_ / "PZ.EXE";
    original_ = make_viewer_image(SampleViewer{});
    write_file(path_, original_);
  }
  ~HostViewer() { fs::remove_all(dir_); }

  // Swaps the first two key numbers on the form, runs change while the form
  // is shown, and then presses F2, followed by the keys of after, which are
  // typed during a wait.
  pc::RunResult run_changing(const std::function<void()>& change,
                             const std::vector<uint16_t>& after = {},
                             std::vector<std::string> options = {}) {
    keys_.Type("2").Key(key::kTab).Type("1").Do(change).Key(key::F(2));
    keys_.Keys(after);
    options.push_back(name());
    return run(options);
  }
  // Runs pztune with --drive for A: and with args, which end with the
  // program's name.
  pc::RunResult run(std::vector<std::string> args) {
    args.insert(args.begin(), drive_option());
    pc::Machine machine(pc::MachineConfig{}, keys_, faults_);
    machine_ = &machine;
    pc::RunResult result = pc::RunProgram(
        machine, [&](pc::Machine& m) { return run_pztune(m, args); });
    machine_ = nullptr;
    return result;
  }
  // Row r of the screen, while a run is on.
  std::string row(int r) const {
    return machine_ == nullptr ? "" : machine_->RowText(r);
  }
  // How many reads the search takes.
  int search_reads() {
    pc::HeadlessFrontEnd keys;
    keys.Key(key::F(10));
    pc::FaultyFileSystem counting(host_);
    pc::Machine machine(pc::MachineConfig{}, keys, counting);
    pc::RunProgram(machine, [&](pc::Machine& m) {
      return run_pztune(m, {drive_option(), name()});
    });
    return counting.calls(pc::FileOp::kRead);
  }
  std::string said(std::string_view message) const {
    return with_name(message, name());
  }
  // The file's DOS name.
  static std::string name() { return "A:PZ.EXE"; }

  std::string drive_option() const { return "--drive=A:" + dir_.string(); }
  const fs::path& dir() const { return dir_; }
  const fs::path& path() const { return path_; }
  const Bytes& original() const { return original_; }
  const std::string& err() const { return keys_.err(); }
  pc::FaultyFileSystem& faults() { return faults_; }
  const pc::HeadlessFrontEnd& keys() const { return keys_; }
  void keys_for_set(const std::vector<uint16_t>& keys) { keys_.Keys(keys); }

 private:
  pc::Machine* machine_ = nullptr;
  fs::path dir_;
  fs::path path_;
  Bytes original_;
  pc::HeadlessFrontEnd keys_;
  pc::HostFileSystem host_;
  pc::FaultyFileSystem faults_{host_};
};

// Ways in which another program changes the file without taking a lock.
// Each returns the bytes of the file afterwards.
using Change = std::function<Bytes(const fs::path& path, const Bytes& now)>;

Bytes cut_inside_the_block(const fs::path& path, const Bytes& now) {
  fs::resize_file(path, BLOCK_POS + 40);
  return Bytes(now.begin(), now.begin() + BLOCK_POS + 40);
}

Bytes cut_before_the_signature(const fs::path& path, const Bytes& now) {
  fs::resize_file(path, SampleViewer::SIGNATURE_OFFSET - 1);
  return Bytes(now.begin(), now.begin() + SampleViewer::SIGNATURE_OFFSET - 1);
}

// Does mv PZ.EXE PZ.EXE.OLD and then writes a newer copy as PZ.EXE.
Bytes moved_away_and_copied(const fs::path& path, const Bytes& now) {
  fs::rename(path, path.string() + ".OLD");
  const Bytes newer = newer_copy(now);
  write_file(path, newer);
  return newer;
}

// Does cp NEWER PZ.EXE: the file stays the same, but its bytes are
// replaced.
Bytes newer_copy_in_place(const fs::path& path, const Bytes& now) {
  const uint64_t inode = inode_of(path);
  const Bytes newer = newer_copy(now);
  write_file(path, newer);
  EXPECT_EQ(inode_of(path), inode);
  return newer;
}

TEST(WriteBackTest, ChangedFilesAreNotWritten) {
  struct Case {
    const char* name;
    Change change;
  };
  const Case cases[] = {
      {"truncated inside the block", cut_inside_the_block},
      {"replaced with mv",
       [](const fs::path& path, const Bytes& original) {
         Bytes other = original;
         other[100] ^= 0xFF;
         write_file(path.string() + ".new", other);
         fs::rename(path.string() + ".new", path);
         return other;
       }},
      {"signature changed",
       [](const fs::path& path, const Bytes& original) {
         Bytes changed = original;
         changed[SampleViewer::SIGNATURE_OFFSET + 3] = 'L';
         write_file(path, changed);
         return changed;
       }},
      {"a newer copy written over it, the same file", newer_copy_in_place},
  };
  for (const Case& c : cases) {
    HostViewer viewer;
    // The file as it was found stays reachable, so that the test can see
    // that it is left alone too.
    fs::create_hard_link(viewer.path(), viewer.dir() / "found");
    Bytes now;
    pc::RunResult result = viewer.run_changing(
        [&] { now = c.change(viewer.path(), viewer.original()); });
    EXPECT_TRUE(result.completed) << c.name;
    EXPECT_EQ(result.status, 0) << c.name;
    EXPECT_EQ(viewer.err(), viewer.said(REWRITE_ERROR)) << c.name;
    EXPECT_EQ(read_file(viewer.path()), now) << c.name;
    if (std::string(c.name) == "replaced with mv") {
      EXPECT_EQ(read_file(viewer.dir() / "found"), viewer.original()) << c.name;
    }
  }
}

TEST(WriteBackTest, AFileJustLongEnoughIsUpdatedAndKeepsItsLength) {
  HostViewer viewer;
  pc::RunResult result = viewer.run_changing(
      [&] { fs::resize_file(viewer.path(), BLOCK_POS + CONFIG_BLOCK_SIZE); });
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(viewer.err(), viewer.said(UPDATED));
  Bytes expected(viewer.original().begin(),
                 viewer.original().begin() + BLOCK_POS + CONFIG_BLOCK_SIZE);
  expected[BLOCK_POS + 6] = 2;
  expected[BLOCK_POS + 13] = 1;
  EXPECT_EQ(read_file(viewer.path()), expected);
}

// A pztune --set runs on the same file while the form is open. F2 then
// finds the block changed and leaves it as --set wrote it, unless --set
// wrote the bytes that were there already.
TEST(WriteBackTest, ASetWhileTheFormIsOpenIsKept) {
  struct Case {
    std::vector<std::string> set;
    bool changes;  // --set writes bytes other than those the form read
  };
  for (const Case& c :
       {Case{{"--set", "normal_attr=2f", "title_attr=17"}, true},
        Case{{"--set", "Help=F1", "normal_attr=1e"}, false}}) {
    const std::string what = c.set[1];
    testing::ProgramRun form;
    const Bytes original = form.put_sample();
    Bytes set_result;
    form.keys.Type("2").Key(key::kTab).Type("1").Do([&] {
      // Another pztune on the same files.
      pc::HeadlessFrontEnd keys;
      pc::Machine other(pc::MachineConfig{}, keys, form.files);
      pc::RunResult set = pc::RunProgram(
          other, [&](pc::Machine& m) { return run_pztune(m, c.set); });
      EXPECT_EQ(set.status, 0) << what;
      EXPECT_EQ(keys.err(), "\nProgram has been updated.\n") << what;
      set_result = form.files.Get("PZ.EXE");
    });
    form.keys.Key(key::F(2));
    pc::RunResult result = form.run({});
    EXPECT_TRUE(result.completed) << what;
    EXPECT_EQ(result.status, 0) << what;
    Bytes expected = original;
    if (c.changes) {
      expected[BLOCK_POS] = 0x2F;
      expected[BLOCK_POS + 1] = 0x17;
      EXPECT_EQ(set_result, expected) << what;
      EXPECT_EQ(form.keys.err(), "Error re-writing program PZ.EXE.\n") << what;
    } else {
      EXPECT_EQ(set_result, original) << what;
      EXPECT_EQ(form.keys.err(), "\nProgram has been updated.\n") << what;
      expected = with_keys_swapped(original);
    }
    EXPECT_EQ(form.files.Get("PZ.EXE"), expected) << what;
  }
}

// Another program, such as another pztune, holds the lock when F2 is
// pressed. The write-back says so on the screen and tries again every
// 50 ms, writing nothing, until the lock is released. It then writes only
// if the holder left the block as it was read.
TEST(WriteBackTest, ASecondWriterWaitsForTheLock) {
  struct Case {
    const char* name;
    bool holder_writes;  // the holder writes a block of its own meanwhile
  };
  for (const Case& c : {Case{"the holder changed the block", true},
                        Case{"the holder changed nothing", false}}) {
    HostViewer viewer;
    auto holder = std::make_unique<pc::testing::HeldLock>(viewer.path());
    ASSERT_TRUE(holder->held()) << c.name;
    Bytes expected = with_keys_swapped(viewer.original());
    std::vector<std::string> screen;
    // The lock is refused twice, and the holder is done just before the
    // third try.
    viewer.faults().RunBefore(pc::FileOp::kLock, 3, [&] {
      for (int r = 0; r < 4; ++r) screen.push_back(viewer.row(r));
      EXPECT_EQ(read_file(viewer.path()), viewer.original()) << c.name;
      if (c.holder_writes) {
        expected = viewer.original();
        expected[BLOCK_POS] = 0x2F;
        ASSERT_EQ(::pwrite(holder->fd(), &expected[BLOCK_POS], 1, BLOCK_POS),
                  1);
      }
      holder.reset();
    });
    pc::RunResult result = viewer.run_changing([] {});
    EXPECT_TRUE(result.completed) << c.name;
    EXPECT_EQ(result.status, 0) << c.name;
    // The form has been cleared, and the message, wrapped at the width of
    // the screen, takes its place at the top.
    const std::string first = with_name(
        "Program %s is locked by another program. Waiting...", viewer.name());
    std::vector<std::string> rows;
    for (size_t at = 0; at < first.size(); at += 80) {
      rows.push_back(first.substr(at, 80));
    }
    rows.push_back("Press F10 to give up the update.");
    while (rows.size() < 4) rows.push_back("");
    for (std::string& row : rows) row.resize(80, ' ');
    EXPECT_EQ(screen, rows) << c.name;
    EXPECT_EQ(viewer.keys().idled(), std::chrono::milliseconds(100)) << c.name;
    EXPECT_EQ(viewer.err(),
              viewer.said(c.holder_writes ? REWRITE_ERROR : UPDATED))
        << c.name;
    EXPECT_EQ(read_file(viewer.path()), expected) << c.name;
  }
}

// Every wait for the lock ends. When the lock is still held after
// LOCK_WAIT_SECONDS on the BIOS clock, F2 says "Error re-writing", and
// --set also says what held it up and ends with status 4; neither writes
// anything. F10, Ctrl-Break and Ctrl-C during the wait give up the update
// in the same way as F10 leaves the form: nothing is written and nothing is
// said. A holder that is stopped makes no difference, since the lock is
// simply never released.
TEST(WriteBackTest, EveryWaitForTheLockEnds) {
  struct Case {
    const char* name;
    std::vector<std::string> options;  // before the program name
    std::vector<uint16_t> keys;        // typed during the wait
    int status;
    // The time waited on the BIOS clock. It is the seconds asked for, to
    // within the tick and the retry in which they are found to have passed,
    // or, for a key, the 50 ms waits until the keys came, one key at each
    // wait.
    int waited_ms;
    bool timed_out;
    std::string err;  // each % stands for the program name
  };
  const std::string rewrite = "Error re-writing program %.\n";
  const auto lock = [](const char* seconds) {
    return std::string("pztune: %: still locked by another program after ") +
           seconds + "; nothing written\n";
  };
  const Case cases[] = {
      {"F2, the whole wait", {}, {}, 0, 10000, true, rewrite},
      {"F2 with --lock-wait=2", {"--lock-wait=2"}, {}, 0, 2000, true, rewrite},
      {"F2 with --lock-wait=0", {"--lock-wait=0"}, {}, 0, 0, true, rewrite},
      {"F10", {}, {key::F(10)}, 0, 50, false, ""},
      {"a key, then Ctrl-Break",
       {},
       {key::kTab, key::kNull},
       0,
       100,
       false,
       ""},
      {"Ctrl-C", {}, {0x2E03}, 0, 50, false, ""},
      {"--set",
       {"--set", "Help=F2", "Page/Half=F1"},
       {},
       4,
       10000,
       true,
       lock("10 seconds") + rewrite},
      // No key gives up a --set; it waits for its full time.
      {"--set with --lock-wait=1",
       {"--lock-wait=1", "--set", "Help=F2", "Page/Half=F1"},
       {key::F(10)},
       4,
       1000,
       true,
       lock("1 second") + rewrite},
      {"--set with --lock-wait=0",
       {"--lock-wait=0", "--set", "Help=F2", "Page/Half=F1"},
       {},
       4,
       0,
       true,
       "pztune: %: locked by another program; nothing written\n" + rewrite},
  };
  for (const Case& c : cases) {
    HostViewer viewer;
    pc::testing::HeldLock holder(viewer.path());
    ASSERT_TRUE(holder.held()) << c.name;
    pc::RunResult result;
    const bool set = std::find(c.options.begin(), c.options.end(), "--set") !=
                     c.options.end();
    if (set) {
      std::vector<std::string> args = c.options;
      args.push_back(viewer.name());
      viewer.keys_for_set(c.keys);
      result = viewer.run(args);
    } else {
      result = viewer.run_changing([] {}, c.keys, c.options);
    }
    EXPECT_TRUE(result.completed) << c.name;
    EXPECT_EQ(result.status, c.status) << c.name;
    std::string err;
    for (char ch : c.err) {
      if (ch == '%') {
        err += viewer.name();
      } else {
        err += ch;
      }
    }
    EXPECT_EQ(viewer.err(), err) << c.name;
    const auto idled = std::chrono::duration_cast<std::chrono::milliseconds>(
                           viewer.keys().idled())
                           .count();
    if (c.timed_out) {
      EXPECT_GE(idled, c.waited_ms) << c.name;
      EXPECT_LE(idled, c.waited_ms + 110) << c.name;
    } else {
      EXPECT_EQ(idled, c.waited_ms) << c.name;
    }
    EXPECT_EQ(read_file(viewer.path()), viewer.original()) << c.name;
    EXPECT_EQ(viewer.faults().calls(pc::FileOp::kWrite), 0) << c.name;
    // The file is closed, so once the holder lets go, the lock is free.
    holder.Release();
    EXPECT_TRUE(pc::testing::HeldLock(viewer.path(), /*wait=*/false).held())
        << c.name;
  }
}

// Where the file system cannot lock (fcntl says ENOLCK or EINVAL), the
// write-back goes ahead without the lock but makes every check, so a file
// that changed is still not written.
TEST(WriteBackTest, WithoutLocksTheChecksStillHold) {
  for (bool changed : {false, true}) {
    HostViewer viewer;
    viewer.faults().FailAt(pc::FileOp::kLock, 1, pc::FileError::kOperation);
    Bytes now = viewer.original();
    pc::RunResult result = viewer.run_changing([&] {
      if (changed) now = newer_copy_in_place(viewer.path(), viewer.original());
    });
    EXPECT_EQ(result.status, 0) << changed;
    EXPECT_EQ(viewer.err(), viewer.said(changed ? REWRITE_ERROR : UPDATED))
        << changed;
    EXPECT_EQ(read_file(viewer.path()),
              changed ? now : with_keys_swapped(viewer.original()))
        << changed;
    // No lock was held, so none was given back.
    EXPECT_EQ(viewer.faults().calls(pc::FileOp::kLock), 1) << changed;
  }
}

// The calls of the write-back, in order: the lock; the checks, which
// describe the open file, read the found bytes back and describe the name;
// the write; and its flush.
struct Point {
  const char* name;
  pc::FileOp op;
  int call;  // for kRead: counted after the search's reads
};
constexpr Point LOCK = {"before the lock", pc::FileOp::kLock, 1};
constexpr Point OPEN_FILE = {"before the open file is described",
                             pc::FileOp::kStat, 1};
constexpr Point READ_BACK = {"before the bytes are read back",
                             pc::FileOp::kRead, 1};
constexpr Point NAME = {"before the name is described", pc::FileOp::kStat, 2};
constexpr Point WRITE = {"before the write", pc::FileOp::kWrite, 1};
constexpr Point FLUSH = {"before the flush", pc::FileOp::kCommit, 1};

void run_before(HostViewer& viewer, const Point& point, int search_reads,
                std::function<void()> action) {
  const int call =
      point.op == pc::FileOp::kRead ? search_reads + point.call : point.call;
  viewer.faults().RunBefore(point.op, call, std::move(action));
}

// From the lock to the flush, nobody else can take the lock, so another
// pztune is held off for the whole write-back.
TEST(WriteBackTest, TheLockIsHeldFromTheChecksToTheFlush) {
  HostViewer viewer;
  const int reads = viewer.search_reads();
  std::vector<std::string> free_at;
  for (const Point& point : {LOCK, OPEN_FILE, READ_BACK, NAME, WRITE, FLUSH}) {
    run_before(viewer, point, reads, [&, name = point.name] {
      if (pc::testing::HeldLock(viewer.path(), /*wait=*/false).held()) {
        free_at.push_back(name);
      }
    });
  }
  pc::RunResult result = viewer.run_changing([] {});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(viewer.err(), viewer.said(UPDATED));
  EXPECT_EQ(free_at, std::vector<std::string>{LOCK.name});
  EXPECT_TRUE(pc::testing::HeldLock(viewer.path(), /*wait=*/false).held());
  EXPECT_EQ(read_file(viewer.path()), with_keys_swapped(viewer.original()));
}

// The write-back releases the lock itself before it closes the file, rather
// than leaving that to the close, so that another writer need not wait for
// the close to end.
TEST(WriteBackTest, TheLockIsGivenBackBeforeTheFileIsClosed) {
  HostViewer viewer;
  std::vector<bool> free_at_close;
  // This runs before the first close. pztune has the file open once, and
  // closing it ends the write-back.
  viewer.faults().RunBefore(pc::FileOp::kClose, 1, [&] {
    free_at_close.push_back(
        pc::testing::HeldLock(viewer.path(), /*wait=*/false).held());
  });
  pc::RunResult result = viewer.run_changing([] {});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(viewer.err(), viewer.said(UPDATED));
  EXPECT_EQ(viewer.faults().calls(pc::FileOp::kClose), 1);
  EXPECT_EQ(free_at_close, std::vector<bool>{true});
}

// A program that takes no lock changes the file while the write-back runs.
// When the change comes before the check that looks at it, nothing is
// written, and the file keeps exactly the bytes that the program gave it.
TEST(WriteBackTest, ChangesBeforeTheirCheckAreFound) {
  struct Case {
    const char* name;
    Change change;
    std::vector<Point> points;
  };
  const std::vector<Point> all_checks = {LOCK, OPEN_FILE, READ_BACK, NAME};
  const Case cases[] = {
      {"cut short inside the block", cut_inside_the_block, all_checks},
      {"cut short before the signature", cut_before_the_signature, all_checks},
      {"moved away and a newer copy put in its place", moved_away_and_copied,
       all_checks},
      // The bytes are compared only once, and the name and the length are
      // checked after them.
      {"a newer copy written over it",
       newer_copy_in_place,
       {LOCK, OPEN_FILE, READ_BACK}},
  };
  for (const Case& c : cases) {
    for (const Point& point : c.points) {
      const std::string what = std::string(c.name) + ", " + point.name;
      HostViewer viewer;
      const int reads = viewer.search_reads();
      Bytes now;
      run_before(viewer, point, reads,
                 [&] { now = c.change(viewer.path(), viewer.original()); });
      pc::RunResult result = viewer.run_changing([] {});
      EXPECT_TRUE(result.completed) << what;
      EXPECT_EQ(result.status, 0) << what;
      EXPECT_EQ(viewer.err(), viewer.said(REWRITE_ERROR)) << what;
      EXPECT_EQ(read_file(viewer.path()), now) << what;
      if (fs::exists(viewer.path().string() + ".OLD")) {
        EXPECT_EQ(read_file(viewer.path().string() + ".OLD"), viewer.original())
            << what;
      }
      EXPECT_EQ(viewer.faults().calls(pc::FileOp::kWrite), 0) << what;
    }
  }
}

// What the lock cannot hold off: a program that takes no lock and changes
// the file after the check that looks at its change, just before the
// write. The block then lands in the open file as the write finds it, and
// the run says "updated".
TEST(WriteBackTest, ChangesAfterTheirCheckAreWhatRemains) {
  struct Case {
    const char* name;
    Change change;
    Point point;
    // Computes the file afterwards from the file just after the change.
    std::function<Bytes(const Bytes& changed)> after;
  };
  const auto block_over = [](const Bytes& changed) {
    Bytes b = changed;
    if (b.size() < BLOCK_POS + CONFIG_BLOCK_SIZE) {
      b.resize(BLOCK_POS + CONFIG_BLOCK_SIZE, 0);
    }
    const Bytes swapped = with_keys_swapped(make_viewer_image(SampleViewer{}));
    std::copy(swapped.begin() + BLOCK_POS,
              swapped.begin() + BLOCK_POS + CONFIG_BLOCK_SIZE,
              b.begin() + BLOCK_POS);
    return b;
  };
  const Case cases[] = {
      {"a newer copy written over it", newer_copy_in_place, NAME, block_over},
      {"a newer copy written over it", newer_copy_in_place, WRITE, block_over},
      // The write lands in the old file, now PZ.EXE.OLD.
      {"moved away and a newer copy put in its place", moved_away_and_copied,
       WRITE, [](const Bytes& changed) { return changed; }},
      // The write makes the cut file as long as the block's end again.
      {"cut short inside the block", cut_inside_the_block, WRITE, block_over},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.name) + ", " + c.point.name;
    HostViewer viewer;
    const int reads = viewer.search_reads();
    Bytes now;
    run_before(viewer, c.point, reads,
               [&] { now = c.change(viewer.path(), viewer.original()); });
    pc::RunResult result = viewer.run_changing([] {});
    EXPECT_EQ(result.status, 0) << what;
    EXPECT_EQ(viewer.err(), viewer.said(UPDATED)) << what;
    EXPECT_EQ(read_file(viewer.path()), c.after(now)) << what;
    if (fs::exists(viewer.path().string() + ".OLD")) {
      EXPECT_EQ(read_file(viewer.path().string() + ".OLD"),
                with_keys_swapped(viewer.original()))
          << what;
    }
  }
}

}  // namespace
}  // namespace customizer
