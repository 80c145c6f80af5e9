// Tests of the whole program on the emulated PC: the command line, opening,
// the search, editing, validation, the write-back, and every message and
// exit status.
#include "customizer/pztune.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "customizer/config_block.h"
#include "customizer/messages.h"
#include "customizer/sample_viewer.h"
#include "customizer/testing/pztune_rig.h"
#include "dosutils/version.h"
#include "host/host_file_system.h"
#include "pc/keys.h"
#include "pc/testing/machine_state.h"

namespace customizer {
namespace {

namespace key = pc::key;
using testing::machine_of;
using testing::ProgramRun;

const std::string USAGE =
    "\nPZTUNE: DOS Peruza customization program version 1.12a\n"
    "Free software under the MIT licence, with no warranty; see --version.\n"
    "Written for the emulated PC by the dosutils authors.\n"
    "\nThis program allows you to customize the usage of the 10 function keys\n"
    "and the color screen attribute bytes used by Peruza. Enter\n"
    "\t\tPZTUNE [program-name]\n"
    "where program name defaults to PZ.EXE if not entered.\n";

// The file offsets of the sample's block and of its editable bytes.
constexpr size_t BLOCK_POS =
    SampleViewer::SIGNATURE_OFFSET + SIGNATURE_TO_BLOCK;
constexpr size_t key_at(int i) { return BLOCK_POS + 6 + 7 * i; }
constexpr size_t colour_at(int k) { return BLOCK_POS + k; }

TEST(UsageTest, QuestionMarkPrintsUsageOnly) {
  for (std::vector<std::string> args :
       {std::vector<std::string>{"?"}, {"?PZ.EXE"}, {"?", "more"}, {"??"}}) {
    ProgramRun run(machine_of(0xFC, 0));
    run.put_sample();
    pc::RunResult result = run.run(args);
    EXPECT_TRUE(result.completed);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(run.keys.out(), USAGE);
    EXPECT_EQ(run.keys.err(), "");
    EXPECT_EQ(run.faults.calls(pc::FileOp::kOpen), 0);
    // The mode was chosen first.
    EXPECT_EQ(run.machine.video().mode(), 2);
  }
}

// A first argument that starts with "-" is an option; any other that does
// not start with "?" is the program name. The host-side texts name the
// program as it was started (here as dos-pztune).
TEST(OptionsTest, KnownAndUnknownOptionsAndNames) {
  const std::string version = std::string("dos-pztune (dosutils) ") +
                              dosutils::kVersion + "\n" +
                              dosutils::kVersionNotice;
  const std::string options =
      "\nUsage: dos-pztune [--drive=L:FOLDER]... [--lock-wait=SECONDS] "
      "[program-name]\n"
      "       dos-pztune [--drive=L:FOLDER]... --show [program-name]\n"
      "       dos-pztune [--drive=L:FOLDER]... [--lock-wait=SECONDS] --set "
      "NAME=VALUE ...\n"
      "                      [program-name]\n"
      "\nOptions:\n"
      "  --show         print the block as NAME=VALUE lines\n"
      "  --set          set keys (Help=F1) and bytes (normal_attr=1e) by "
      "those names\n"
      "  --lock-wait=SECONDS\n"
      "                 before writing, wait at most SECONDS (0 to 3600, "
      "default 10)\n"
      "                 for another program's lock on the file\n"
      "  --drive=L:FOLDER\n"
      "                 make the host folder FOLDER the PC's drive L: (at "
      "first C:\n"
      "                 is the current folder and the current drive, and no "
      "other\n"
      "                 drive has a disk); --drive=L: makes L: the current "
      "drive,\n"
      "                 the drive of every name without one; both apply "
      "after\n"
      "                 DOSUTILS_DRIVES\n"
      "  -h, --help     show this text and exit\n"
      "  -V, --version  show the version and exit\n"
      "--lock-wait and --drive come before the other arguments.\n"
      "A program name that starts with - is given as ./-name, or after --.\n"
      "\n"
      "Report bugs to: " +
      std::string(dosutils::kBugReportAddress) + "\n";
  auto unknown = [](const std::string& option) {
    return "dos-pztune: unknown option '" + option +
           "'\nTry 'dos-pztune --help' for more information.\n";
  };
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
    int opens;
  };
  const Case cases[] = {
      {{"--version"}, 0, version, "", 0},
      {{"--version", "PZ.EXE"}, 0, version, "", 0},
      {{"-V"}, 0, version, "", 0},
      {{"--help"}, 0, USAGE + options, "", 0},
      {{"-h"}, 0, USAGE + options, "", 0},
      {{"--frob"}, 1, "", unknown("--frob"), 0},
      {{"--VERSION"}, 1, "", unknown("--VERSION"), 0},
      {{"--version=2"}, 1, "", unknown("--version=2"), 0},
      {{"-v"}, 1, "", unknown("-v"), 0},
      {{"PZ.EXE", "--version"}, 0, "", "", 1},
      {{"a--help"}, 0, "", "", 1},
      {{"-"}, 0, "", "", 1},
      {{"./-v"}, 0, "", "", 1},
      // The lock wait comes first, and what follows is read as if it were
      // absent.
      {{"--lock-wait=5", "--version"}, 0, version, "", 0},
      {{"--lock-wait=5", "--frob"}, 1, "", unknown("--frob"), 0},
      {{"--lock-wait=3601", "PZ.EXE"},
       1,
       "",
       "dos-pztune: invalid lock wait '--lock-wait=3601' (seconds from 0 to "
       "3600)\nTry 'dos-pztune --help' for more information.\n",
       0},
      {{"--lock-wait=1x"},
       1,
       "",
       "dos-pztune: invalid lock wait '--lock-wait=1x' (seconds from 0 to "
       "3600)\nTry 'dos-pztune --help' for more information.\n",
       0},
  };
  for (const Case& c : cases) {
    std::string what = ::testing::PrintToString(c.args);
    ProgramRun run(machine_of(0xFC, 0));
    // A file is stored under the argument's name, as the host names it. A
    // name opens the file and shows the form, which F10 leaves; an option
    // never opens it.
    run.put_sample(c.args[0].starts_with("./") ? c.args[0].substr(2)
                                               : c.args[0]);
    run.keys.Key(key::F(10));
    pc::RunResult result = run.run(c.args, "dos-pztune");
    EXPECT_TRUE(result.completed) << what;
    EXPECT_EQ(result.status, c.status) << what;
    EXPECT_EQ(run.keys.out(), c.out) << what;
    EXPECT_EQ(run.keys.err(), c.err) << what;
    EXPECT_EQ(run.faults.calls(pc::FileOp::kOpen), c.opens) << what;
    EXPECT_EQ(run.machine.video().mode(), 2) << what;
  }
}

TEST(UsageTest, ListEndsAtItsFirstEmptyLine) {
  int lines = 0;
  while (!usage_lines[lines].empty()) ++lines;
  EXPECT_EQ(lines, 7);
  EXPECT_EQ(usage_lines[1].back(), '\n');
  EXPECT_EQ(usage_lines[2].back(), '\n');
  EXPECT_GT(usage_lines[1].size(), 1u);
  EXPECT_GT(usage_lines[2].size(), 1u);
  for (int i = 0; i < lines; ++i) {
    EXPECT_EQ(usage_lines[i].find('%'), std::string_view::npos) << i;
  }
}

TEST(OpenTest, ParameterErrorThenUsage) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string shown;
  };
  const Case cases[] = {
      {"no argument, no PZ.EXE", {}, "PZ.EXE"},
      {"missing file", {"VIEWER.EXE"}, "VIEWER.EXE"},
      {"a directory", {"dir"}, "dir"},
      {"a name with a format in it", {"%s%n.EXE"}, "%s%n.EXE"}};
  for (const Case& c : cases) {
    ProgramRun run;
    run.files.AddDirectory("dir");
    pc::RunResult result = run.run(c.args);
    EXPECT_TRUE(result.completed) << c.name;
    EXPECT_EQ(result.status, 1) << c.name;
    EXPECT_EQ(run.keys.err(),
              "\nParameter error, program " + c.shown + " not found.\n")
        << c.name;
    EXPECT_EQ(run.keys.out(), USAGE) << c.name;
  }
}

TEST(OpenTest, FileThatCannotBeOpenedForWriting) {
  ProgramRun run;
  run.put_sample();
  run.faults.FailAt(pc::FileOp::kOpen, 1, pc::FileError::kProtected);
  pc::RunResult result = run.run({});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(run.keys.err(), "\nParameter error, program PZ.EXE not found.\n");
  EXPECT_EQ(run.keys.out(), USAGE);
}

// Runs on the host's files. Directories, devices and FIFOs are refused when
// they are opened, so a device such as /dev/zero is never searched. The
// host's root is drive D:.
class HostOpenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("pztune_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  pc::RunResult run_on_host(std::vector<std::string> args) {
    args.insert(args.begin(), "--drive=D:/");
    pc::HostFileSystem files;
    pc::Machine machine(pc::MachineConfig{}, keys_, files);
    return pc::RunProgram(machine,
                          [&](pc::Machine& m) { return run_pztune(m, args); });
  }
  static std::string on_d(const std::filesystem::path& path) {
    return "D:" + path.string();
  }
  pc::RunResult run_on_host(const std::string& name) {
    return run_on_host(std::vector<std::string>{name});
  }
  void expect_parameter_error(const std::string& name) {
    pc::RunResult result = run_on_host(name);
    EXPECT_TRUE(result.completed) << name;
    EXPECT_EQ(result.status, 1) << name;
    EXPECT_EQ(keys_.err(),
              "\nParameter error, program " + name + " not found.\n");
    EXPECT_EQ(keys_.out(), USAGE);
  }

  std::filesystem::path dir_;
  pc::HeadlessFrontEnd keys_;
};

TEST_F(HostOpenTest, Directory) { expect_parameter_error(on_d(dir_)); }

TEST_F(HostOpenTest, Device) { expect_parameter_error("D:/dev/zero"); }

TEST_F(HostOpenTest, Fifo) {
  std::string fifo = (dir_ / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  expect_parameter_error(on_d(fifo));
}

TEST_F(HostOpenTest, ReadOnlyFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write any file";
  std::string path = (dir_ / "PZ.EXE").string();
  std::vector<uint8_t> image = make_viewer_image(SampleViewer{});
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()),
             static_cast<long>(image.size()));
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  expect_parameter_error(on_d(path));
}

TEST_F(HostOpenTest, UpdateReachesTheHostFile) {
  std::string path = (dir_ / "PZ.EXE").string();
  std::vector<uint8_t> image = make_viewer_image(SampleViewer{});
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()),
             static_cast<long>(image.size()));
  keys_.Type("2").Key(key::kTab).Type("1").Key(key::F(2));
  pc::RunResult result = run_on_host(on_d(path));
  EXPECT_TRUE(result.completed);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(keys_.err(), "\nProgram has been updated.\n");
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> now((std::istreambuf_iterator<char>(in)), {});
  image[key_at(0)] = 2;
  image[key_at(1)] = 1;
  EXPECT_EQ(now, image);
}

// Files copied from DOS media often have lower-case names: "PZ.EXE" finds
// "pz.exe" and writes into it.
TEST_F(HostOpenTest, NoArgumentFindsALowerCasePzExe) {
  std::vector<uint8_t> image = make_viewer_image(SampleViewer{});
  std::ofstream(dir_ / "pz.exe", std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()),
             static_cast<long>(image.size()));
  keys_.Type("2").Key(key::kTab).Type("1").Key(key::F(2));
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
  pc::RunResult result = run_on_host(std::vector<std::string>{});
  std::filesystem::current_path(before);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(keys_.err(), "\nProgram has been updated.\n");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"pz.exe"});
  std::ifstream in(dir_ / "pz.exe", std::ios::binary);
  std::vector<uint8_t> now((std::istreambuf_iterator<char>(in)), {});
  image[key_at(0)] = 2;
  image[key_at(1)] = 1;
  EXPECT_EQ(now, image);
}

TEST(SearchFailureTest, MessagesAndStatus) {
  struct Case {
    const char* name;
    size_t size;  // the size of the sample file; 0 for the whole sample
    std::function<void(pc::FaultyFileSystem&)> plant;
    std::string message;
  };
  const auto nothing = [](pc::FaultyFileSystem&) {};
  const Case cases[] = {
      {"shorter than one window", SEARCH_START + WINDOW_SIZE - 1, nothing,
       "Error reading program PZ.EXE, expected data not found.\n"},
      {"no signature before the end", 0, nothing,
       "Error reading program PZ.EXE, expected data not found.\n"},
      // The seek of the read-ahead fails, and then the first window's own.
      {"seek fails", 0,
       [](pc::FaultyFileSystem& f) {
         f.FailAt(pc::FileOp::kSeek, 1, pc::FileError::kHardData);
         f.FailAt(pc::FileOp::kSeek, 2, pc::FileError::kHardData);
       },
       "Seek error reading program PZ.EXE.\n"},
      {"a window cannot be read", 0,
       [](pc::FaultyFileSystem& f) {
         f.FailReadsTouching(SEARCH_START + 100, SEARCH_START + 101,
                             pc::FileError::kHardData);
       },
       "Error reading program PZ.EXE, expected data not found.\n"},
  };
  for (const Case& c : cases) {
    ProgramRun run;
    SampleViewer viewer;
    if (c.size != 0) {
      viewer.file_size = static_cast<uint32_t>(c.size);
      viewer.signature_offset = SEARCH_START;
    }
    if (std::string(c.name) == "no signature before the end") {
      viewer.signature_offset = viewer.file_size - 12 - 86;
    }
    run.put_sample("PZ.EXE", viewer);
    c.plant(run.faults);
    pc::RunResult result = run.run({});
    // The form never came up, so no key was asked for.
    EXPECT_TRUE(result.completed) << c.name;
    EXPECT_EQ(result.status, 0) << c.name;
    EXPECT_EQ(run.keys.err(), c.message) << c.name;
    EXPECT_EQ(run.keys.out(), "") << c.name;
    EXPECT_EQ(run.machine.dos().open_files(), 0) << c.name;
    EXPECT_EQ(run.row(1), "") << c.name;
  }
}

// Keys that swap F1 and F2 between "Help" and "Page/Half" and set the
// normal text colour to 2f.
void swap_and_recolour(pc::HeadlessFrontEnd& keys) {
  keys.Type("2").Key(key::kTab).Type("1");
  keys.Keys({key::kDown, key::kDown, key::kDown, key::kDown, key::kDown})
      .Type("2F");
}

std::vector<uint8_t> swapped(std::vector<uint8_t> image) {
  image[key_at(0)] = 2;
  image[key_at(1)] = 1;
  image[colour_at(0)] = 0x2F;
  return image;
}

TEST(UpdateTest, ChangesExactlyTheEditedBytes) {
  ProgramRun run;
  std::vector<uint8_t> original = run.put_sample();
  swap_and_recolour(run.keys);
  run.keys.Key(key::F(2));
  pc::RunResult result = run.run({});
  EXPECT_TRUE(result.completed);  // no return to the form
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(run.keys.err(), "\nProgram has been updated.\n");
  EXPECT_EQ(run.keys.out(), "");
  EXPECT_EQ(run.files.Get("PZ.EXE"), swapped(original));
  EXPECT_EQ(run.faults.calls(pc::FileOp::kWrite), 1);
  EXPECT_EQ(run.faults.calls(pc::FileOp::kCommit), 1);
  EXPECT_EQ(run.machine.dos().open_files(), 0);
  // The message starts at the top of an empty screen.
  for (int r = 0; r < 25; ++r) EXPECT_EQ(run.row(r), "") << r;
  EXPECT_EQ(run.cursor(), (std::pair<int, int>{0, 0}));
  EXPECT_EQ(run.machine.keyboard_flags() & 0x80, 0);
}

TEST(UpdateTest, OnlyTheSixteenEditableBytesCanChange) {
  ProgramRun run;
  std::vector<uint8_t> original = run.put_sample();
  // Every key number and colour is changed: the keys are put in reverse
  // order, and the colours become "Aa".."Ff".
  for (int i = 0; i < 10; ++i)
    run.keys.Type(i == 0 ? "10" : std::to_string(10 - i) + " ");
  for (std::string c : {"Aa", "bB", "cc", "DD", "e0", "0f"}) run.keys.Type(c);
  run.keys.Key(key::F(2));
  EXPECT_EQ(run.run({}).status, 0);
  EXPECT_EQ(run.keys.err(), "\nProgram has been updated.\n");
  std::vector<uint8_t> now = run.files.Get("PZ.EXE");
  ASSERT_EQ(now.size(), original.size());
  std::vector<size_t> changed;
  for (size_t n = 0; n < now.size(); ++n) {
    if (now[n] != original[n]) changed.push_back(n);
  }
  std::vector<size_t> editable;
  for (int k = 0; k < 6; ++k) editable.push_back(colour_at(k));
  for (int i = 0; i < 10; ++i) editable.push_back(key_at(i));
  EXPECT_EQ(changed, editable);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(now[key_at(i)], 10 - i);
  const uint8_t colours[] = {0xAA, 0xBB, 0xCC, 0xDD, 0xE0, 0x0F};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(now[colour_at(k)], colours[k]);
}

TEST(UpdateTest, F10WritesNothing) {
  ProgramRun run;
  std::vector<uint8_t> original = run.put_sample();
  swap_and_recolour(run.keys);
  run.keys.Key(key::F(10));
  pc::RunResult result = run.run({});
  EXPECT_TRUE(result.completed);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(run.keys.err(), "");
  EXPECT_EQ(run.files.Get("PZ.EXE"), original);
  EXPECT_EQ(run.faults.calls(pc::FileOp::kWrite), 0);
  EXPECT_EQ(run.machine.dos().open_files(), 0);
  EXPECT_EQ(run.row(1), "");
}

TEST(UpdateTest, InvalidEntriesKeepTheUserOnTheForm) {
  ProgramRun run;
  std::vector<uint8_t> original = run.put_sample();
  // "Help" gets "0" and the normal colour gets "x1". Both fields are marked,
  // and nothing is written.
  run.keys.Type("0").Key(key::kDel);
  run.keys.Keys({key::kDown, key::kDown, key::kDown, key::kDown, key::kDown})
      .Type("x1");
  run.keys.Key(key::F(2));
  // Input starts in the first marked field. The keys put it right, and then
  // the colour.
  run.keys.Type("1").Keys(
      {key::kDown, key::kDown, key::kDown, key::kDown, key::kDown});
  run.keys.Type("2f").Key(key::F(2));
  pc::RunResult result = run.run({});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(run.keys.err(), "\nProgram has been updated.\n");
  std::vector<uint8_t> expected = original;
  expected[colour_at(0)] = 0x2F;
  EXPECT_EQ(run.files.Get("PZ.EXE"), expected);
}

TEST(UpdateTest, OutOfRangeKeyNumbersAreLoadedAndMarked) {
  ProgramRun run;
  SampleViewer viewer;
  viewer.block.keys[0].key_number = 0;
  viewer.block.keys[3].key_number = 200;
  viewer.block.keys[5].key_number = 5;  // repeats the number of command 4
  std::vector<uint8_t> original = run.put_sample("PZ.EXE", viewer);
  run.keys.Key(key::F(2));
  EXPECT_FALSE(run.run({}).completed);
  EXPECT_EQ(run.row(6).substr(28, 1), "0");
  EXPECT_EQ(run.row(7).substr(60, 2), "**");
  for (auto [r, c] : {std::pair{6, 28}, std::pair{7, 60}, std::pair{8, 60}}) {
    EXPECT_EQ(run.machine.CellAt(r, c).attribute, 0x1F) << r;
  }
  EXPECT_EQ(run.files.Get("PZ.EXE"), original);
}

TEST(UpdateTest, HelpAndOtherKeysReturnToTheFormAsLeft) {
  const std::vector<uint16_t> others = {
      key::F(1),      key::F(3),     key::F(9),       key::kPgUp, key::kPgDn,
      key::ShiftF(2), key::AltF(10), key::kCtrlEnter, key::kNull};
  for (uint16_t other : others) {
    ProgramRun run;
    run.put_sample();
    run.keys.Type("0").Key(key::F(2));  // marks "Help"
    run.keys.Key(other);
    if (other == key::F(1)) run.keys.Key(key::kEnter).Key(key::kEnter);
    pc::RunResult result = run.run({});
    EXPECT_FALSE(result.completed) << key::Name(other);
    EXPECT_EQ(run.row(1),
              std::string(25, ' ') + "DOS Peruza Customization V1.12a")
        << key::Name(other);
    EXPECT_EQ(run.row(6).substr(28, 1), "0") << key::Name(other);
    EXPECT_EQ(run.machine.CellAt(6, 28).attribute, 0x1F) << key::Name(other);
    EXPECT_EQ(run.cursor(), (std::pair<int, int>{6, 28})) << key::Name(other);
    EXPECT_EQ(run.keys.err(), "") << key::Name(other);
  }
}

// How many calls of op the search of the sample file takes.
int search_calls(pc::FileOp op) {
  ProgramRun probe;
  probe.put_sample();
  probe.keys.Key(key::F(10));
  probe.run({});
  return probe.faults.calls(op);
}

TEST(UpdateTest, WriteFailuresAreReported) {
  struct Case {
    const char* name;
    pc::FileOp op;
    int call;
    std::string message;
    bool written;  // the new block reached the file
  };
  const int reads = search_calls(pc::FileOp::kRead);
  const std::string rewrite_error = "Error re-writing program PZ.EXE.\n";
  const Case cases[] = {
      {"taking the lock", pc::FileOp::kLock, 1, rewrite_error, false},
      {"describing the open file", pc::FileOp::kStat, 1, rewrite_error, false},
      {"describing the named file", pc::FileOp::kStat, 2, rewrite_error, false},
      {"reading the block back", pc::FileOp::kRead, reads + 1, rewrite_error,
       false},
      {"write", pc::FileOp::kWrite, 1, rewrite_error, false},
      {"flush", pc::FileOp::kCommit, 1, rewrite_error, true},
      // Closing the file releases the lock as well.
      {"giving the lock back", pc::FileOp::kLock, 2,
       "\nProgram has been updated.\n", true},
      {"close", pc::FileOp::kClose, 1, rewrite_error, true},
  };
  for (const Case& c : cases) {
    ProgramRun run;
    std::vector<uint8_t> original = run.put_sample();
    run.faults.FailAt(c.op, c.call, pc::FileError::kHardData);
    swap_and_recolour(run.keys);
    run.keys.Key(key::F(2));
    pc::RunResult result = run.run({});
    EXPECT_TRUE(result.completed) << c.name;
    EXPECT_EQ(result.status, 0) << c.name;
    EXPECT_EQ(run.keys.err(), c.message) << c.name;
    EXPECT_EQ(run.machine.dos().open_files(), 0) << c.name;
    EXPECT_EQ(run.files.Get("PZ.EXE"), c.written ? swapped(original) : original)
        << c.name;
    EXPECT_EQ(run.faults.calls(pc::FileOp::kWrite),
              c.written || c.op == pc::FileOp::kWrite)
        << c.name;
  }
}

TEST(UpdateTest, DiskFullIsARewriteError) {
  ProgramRun run;
  run.put_sample();
  run.faults.LimitSpace(10);
  swap_and_recolour(run.keys);
  run.keys.Key(key::F(2));
  EXPECT_EQ(run.run({}).status, 0);
  EXPECT_EQ(run.keys.err(), "Error re-writing program PZ.EXE.\n");
}

TEST(UpdateTest, FurtherArgumentsAreIgnored) {
  ProgramRun run;
  std::vector<uint8_t> original = run.put_sample("VIEW.EXE");
  swap_and_recolour(run.keys);
  run.keys.Key(key::F(2));
  EXPECT_EQ(run.run({"VIEW.EXE", "PZ.EXE", "?"}).status, 0);
  EXPECT_EQ(run.keys.err(), "\nProgram has been updated.\n");
  EXPECT_EQ(run.files.Get("VIEW.EXE"), swapped(original));
}

TEST(UpdateTest, WorksOnEveryKindOfMachine) {
  for (pc::MachineConfig config : {machine_of(0xFC, 7), machine_of(0x3A, 3),
                                   machine_of(0xFD, 4), machine_of(0xE1, 8)}) {
    ProgramRun run(config);
    std::vector<uint8_t> original = run.put_sample();
    swap_and_recolour(run.keys);
    run.keys.Key(key::F(1)).Key(key::kEnter).Key(key::kEnter).Key(key::F(2));
    EXPECT_EQ(run.run({}).status, 0);
    EXPECT_EQ(run.keys.err(), "\nProgram has been updated.\n");
    EXPECT_EQ(run.files.Get("PZ.EXE"), swapped(original));
  }
}

// A machine that is reset after another run runs the program as a new
// machine would.
TEST(UpdateTest, ARunOnAResetMachineIsARunOnANewOne) {
  ProgramRun fresh;
  const std::vector<uint8_t> original = fresh.put_sample();
  swap_and_recolour(fresh.keys);
  fresh.keys.Key(key::F(2));
  const pc::RunResult first = fresh.run({});

  ProgramRun reused(machine_of(0xE0, 8));
  reused.put_sample("OTHER.EXE");
  reused.keys.Key(key::F(1)).Key(key::kEnter).Key(key::kEnter);
  reused.keys.Type("7").Key(key::F(10));
  ASSERT_TRUE(reused.run({"OTHER.EXE"}).completed);
  reused.reset();
  reused.put_sample();
  swap_and_recolour(reused.keys);
  reused.keys.Key(key::F(2));
  const pc::RunResult again = reused.run({});

  EXPECT_EQ(again.completed, first.completed);
  EXPECT_EQ(again.status, first.status);
  EXPECT_EQ(reused.keys.err(), fresh.keys.err());
  EXPECT_EQ(reused.keys.out(), fresh.keys.out());
  EXPECT_EQ(reused.files.Names(), fresh.files.Names());
  EXPECT_EQ(reused.files.Get("PZ.EXE"), swapped(original));
  EXPECT_EQ(pc::testing::Difference(pc::testing::StateOf(reused.machine),
                                    pc::testing::StateOf(fresh.machine)),
            "");
}

}  // namespace
}  // namespace customizer
