// Tests of pztune --show and --set on the emulated PC: the block as text,
// and entries that are checked as the form checks them and written back as
// F2 writes them.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "customizer/config_block.h"
#include "customizer/pztune.h"
#include "customizer/sample_viewer.h"
#include "customizer/testing/pztune_rig.h"
#include "pc/machine.h"
#include "pc/run.h"
#include "pc/testing/headless.h"
#include "pc/testing/mem_file_system.h"

namespace customizer {
namespace {

using testing::ProgramRun;

// Runs pztune with --show and --set on sample viewer files and checks the two output streams, the
// exit status, the handles left open and the file's complete bytes. A test stores a sample, plants
// faults if it needs them, runs the program, then compares the file with an image it has patched
// itself at offsets counted from the block's start. The faults work by call number, so they must
// be planted before the run whose calls they count. Status 1 stands for bad arguments or a file
// that does not open, 3 for a failed search and 4 for a failed write-back.
constexpr size_t BLOCK_POS =
    SampleViewer::SIGNATURE_OFFSET + SIGNATURE_TO_BLOCK;
// The block starts with six colour bytes, then holds ten entries of 7 bytes with the key number
// first. Entry 1 ("Page/Half") thus has its key number at 6 + 7 = 13 bytes into the block, and the
// last entry ends at 6 + 70 = 76.
constexpr size_t key_at(int i) { return BLOCK_POS + 6 + 7 * i; }
// k counts the colour bytes in the order --show prints them: 0 is normal_attr, 4 is exit_border, 5
// is exit_attr.
constexpr size_t colour_at(int k) { return BLOCK_POS + k; }

// The usage text, as the program prints it.
std::string usage() {
  std::string text;
  // The table ends with an empty string, not a count; without that entry the loop would run past
  // its end.
  for (int i = 0; !usage_lines[i].empty(); ++i) text += usage_lines[i];
  return text;
}

// The sample viewer's block as --show prints it.
const std::string SAMPLE_SHOWN =
    "Help=F1\n"
    "Page/Half=F2\n"
    "End=F3\n"
    "Top=F4\n"
    "RFind=F5\n"
    "RCmd=F6\n"
    "Left=F7\n"
    "Right=F8\n"
    "Bottom=F9\n"
    "Text/Hex=F10\n"
    "normal_attr=1e\n"
    "title_attr=70\n"
    "fkey_attr=4f\n"
    "entry_border=01\n"
    "exit_border=00\n"
    "exit_attr=07\n";

// Splits at white space. A line of --show has no blanks when output does not go to the console, so
// there one word is one NAME=VALUE line; the samples drawn on the console would add words of their
// own.
std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// A medium that takes no writes: opening for update or for writing fails.
class ReadOnlyMedium : public pc::FileSystem {
 public:
  // Keeps only a reference, so base must outlive the medium.
  explicit ReadOnlyMedium(pc::FileSystem& base) : base_(base) {}
  std::unique_ptr<pc::File> Open(const std::string& name, pc::OpenMode mode,
                                 pc::FileError* error) override {
    // The mode alone decides, before the name is looked at: a missing file opened for update also
    // gives kProtected.
    if (mode != pc::OpenMode::kRead) {
      *error = pc::FileError::kProtected;
      return nullptr;
    }
    return base_.Open(name, mode, error);
  }
  bool Delete(const std::string&, pc::FileError* error) override {
    *error = pc::FileError::kProtected;
    return false;
  }
  bool Stat(const std::string& name, pc::FileInfo* info,
            pc::FileError* error) override {
    return base_.Stat(name, info, error);
  }

 private:
  pc::FileSystem& base_;
};

TEST(ShowTest, PrintsTheBlockAndChangesNothing) {
  ProgramRun run;
  std::vector<uint8_t> original = run.put_sample();
  pc::RunResult result = run.run({"--show"});
  EXPECT_TRUE(result.completed);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(run.keys.out(), SAMPLE_SHOWN);
  EXPECT_EQ(run.keys.err(), "");
  // Output is not the console here, so no colour samples are drawn and the lines stay plain text
  // that --set can take back.
  EXPECT_TRUE(run.keys.in_attribute().empty());
  EXPECT_EQ(run.files.Get("PZ.EXE"), original);
  // The unchanged image alone would not show a write of the same bytes; the call counts do.
  EXPECT_EQ(run.faults.calls(pc::FileOp::kWrite), 0);
  EXPECT_EQ(run.faults.calls(pc::FileOp::kCommit), 0);
  EXPECT_EQ(run.machine.dos().open_files(), 0);
  EXPECT_EQ(run.row(0), "");
}

// The same read-only file is used twice: --show succeeds because it opens for reading only, while
// the empty option stands for a run without one, which brings up the form and fails at the open.
TEST(ShowTest, ReadsAFileThatCannotBeWritten) {
  pc::MemFileSystem files;
  ReadOnlyMedium medium(files);
  files.Put("VIEW.EXE", make_viewer_image(SampleViewer{}));
  for (const char* option : {"--show", ""}) {
    pc::HeadlessFrontEnd keys;
    pc::Machine machine(pc::MachineConfig{}, keys, medium);
    std::vector<std::string> args = {"VIEW.EXE"};
    // The option goes in front of the file name; without one the name is the sole argument.
    if (*option != '\0') args.insert(args.begin(), option);
    pc::RunResult result = pc::RunProgram(
        machine, [&](pc::Machine& m) { return run_pztune(m, args); });
    if (*option != '\0') {
      EXPECT_EQ(result.status, 0);
      EXPECT_EQ(keys.out(), SAMPLE_SHOWN);
      EXPECT_EQ(keys.err(), "");
    } else {
      // The form needs the file for update.
      EXPECT_EQ(result.status, 1);
      EXPECT_EQ(keys.err(), "\nParameter error, program VIEW.EXE not found.\n");
    }
  }
}

TEST(ShowTest, OnTheConsoleEachByteHasASampleInItsColours) {
  ProgramRun run;
  run.put_sample();
  run.keys.SetConsoleStream(pc::Dos::kStdout, true);
  EXPECT_EQ(run.run({"--show"}).status, 0);
  const std::string text = " Sample ";
  // Eight full blocks of the PC character set, as wide as the eight characters of " Sample ".
  const std::string blocks = "\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB";
  std::string expected = SAMPLE_SHOWN;
  for (const char* line :
       {"normal_attr=1e", "title_attr=70", "fkey_attr=4f", "exit_attr=07"}) {
    // Only the line's own text is replaced, so the line feed after it stays and the sample ends
    // the line: "normal_attr=1e" becomes "normal_attr=1e  Sample ", with one blank as separator
    // and one from the sample itself.
    expected.replace(expected.find(line), std::string(line).size(),
                     std::string(line) + " " + text);
  }
  for (const char* line : {"entry_border=01", "exit_border=00"}) {
    expected.replace(expected.find(line), std::string(line).size(),
                     std::string(line) + " " + blocks);
  }
  EXPECT_EQ(run.keys.out(), expected);
  using InAttribute = pc::HeadlessFrontEnd::InAttribute;
  // A border value is a colour, so its blocks are drawn in that colour.
  const std::vector<InAttribute> samples = {
      {1, 0x1E, text},   {1, 0x70, text},   {1, 0x4F, text},
      {1, 0x01, blocks}, {1, 0x00, blocks}, {1, 0x07, text}};
  // The text alone cannot show colours; this checks the attribute used for the samples, in the
  // order of the lines.
  EXPECT_EQ(run.keys.in_attribute(), samples);
}

// Key numbers 0 and 200 name no function key, so they are shown without the F, and --show still
// succeeds. It reports what is stored, where --set would refuse it.
TEST(ShowTest, StoredKeyNumbersOutsideOneToTenAsPlainNumbers) {
  ProgramRun run;
  SampleViewer viewer;
  viewer.block.keys[0].key_number = 0;
  viewer.block.keys[3].key_number = 200;
  viewer.block.normal_attr = 0xA0;
  run.put_sample("PZ.EXE", viewer);
  EXPECT_EQ(run.run({"--show"}).status, 0);
  std::vector<std::string> lines = words(run.keys.out());
  ASSERT_EQ(lines.size(), 16u);
  EXPECT_EQ(lines[0], "Help=0");
  EXPECT_EQ(lines[3], "Top=200");
  EXPECT_EQ(lines[10], "normal_attr=a0");
}

TEST(ShowTest, FailuresWithTheProgramsMessages) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::function<void(pc::FaultyFileSystem&)> plant;
    int status;
    std::string err;
    bool usage;
  };
  // For the cases whose failure comes from the arguments alone.
  const auto nothing = [](pc::FaultyFileSystem&) {};
  const Case cases[] = {
      {"no such file",
       {"--show", "VIEW.EXE"},
       nothing,
       1,
       "\nParameter error, program VIEW.EXE not found.\n",
       true},
      {"open fails",
       {"--show"},
       [](pc::FaultyFileSystem& f) {
         f.FailAt(pc::FileOp::kOpen, 1, pc::FileError::kHardData);
       },
       1,
       "\nParameter error, program PZ.EXE not found.\n",
       true},
      // The seek of the read-ahead fails, and then the first window's own.
      {"seek fails",
       {"--show"},
       [](pc::FaultyFileSystem& f) {
         f.FailAt(pc::FileOp::kSeek, 1, pc::FileError::kHardData);
         f.FailAt(pc::FileOp::kSeek, 2, pc::FileError::kHardData);
       },
       3,
       "Seek error reading program PZ.EXE.\n",
       false},
      {"read fails",
       {"--show"},
       [](pc::FaultyFileSystem& f) {
         f.FailReadsTouching(SEARCH_START, SEARCH_START + 1,
                             pc::FileError::kHardData);
       },
       3,
       "Error reading program PZ.EXE, expected data not found.\n",
       false},
      {"usage asked for", {"--show", "?"}, nothing, 1, "", true},
  };
  for (const Case& c : cases) {
    // A new run for each case starts the call counts afresh, so "the first open" means the same
    // thing in all of them and no fault carries over.
    ProgramRun run;
    run.put_sample();
    c.plant(run.faults);
    pc::RunResult result = run.run(c.args);
    EXPECT_TRUE(result.completed) << c.name;
    EXPECT_EQ(result.status, c.status) << c.name;
    // Standard output is kept for the lines of the block, so the usage text
    // goes to standard error.
    EXPECT_EQ(run.keys.err(), c.err + (c.usage ? usage() : "")) << c.name;
    EXPECT_EQ(run.keys.out(), "") << c.name;
    EXPECT_EQ(run.machine.dos().open_files(), 0) << c.name;
  }
}

TEST(ShowTest, NoSignatureIsStatusThree) {
  ProgramRun run;
  SampleViewer viewer;
  // The first window starts at SEARCH_START, so a signature 100 bytes before it is in the file but
  // never compared. The result is the same status and message as for a read that fails.
  viewer.signature_offset = SEARCH_START - 100;
  run.put_sample("PZ.EXE", viewer);
  EXPECT_EQ(run.run({"--show"}).status, 3);
  EXPECT_EQ(run.keys.err(),
            "Error reading program PZ.EXE, expected data not found.\n");
  EXPECT_EQ(run.keys.out(), "");
}

// One --set command line with its outcome. An empty changed means that no write call may happen at
// all, not just that the bytes stay the same.
struct SetCase {
  const char* name;
  std::vector<std::string> args;  // after --set
  int status;
  std::string err;
  std::map<size_t, uint8_t> changed;  // file offset -> byte
  bool usage = false;
};

// googletest finds this function by its name and shows the case's name in place of the struct's
// raw bytes.
void PrintTo(const SetCase& c, std::ostream* os) { *os << c.name; }

class SetTableTest : public ::testing::TestWithParam<SetCase> {};

TEST_P(SetTableTest, WritesGoodEntriesAndNothingElse) {
  const SetCase& c = GetParam();
  ProgramRun run;
  SampleViewer viewer;
  // A stored key number that no entry mends: the whole block must pass
  // validation.
  if (std::string(c.name) == "stored value bad")
    viewer.block.keys[3].key_number = 0;
  // The image is taken after the stored value was spoiled, so the bad key number belongs to the
  // bytes that must survive.
  std::vector<uint8_t> expected = run.put_sample("PZ.EXE", viewer);
  std::vector<std::string> args = {"--set"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  pc::RunResult result = run.run(args);
  EXPECT_TRUE(result.completed);
  EXPECT_EQ(result.status, c.status);
  EXPECT_EQ(run.keys.err(), c.err + (c.usage ? usage() : ""));
  // Even success is reported on standard error; --set leaves standard output empty.
  EXPECT_EQ(run.keys.out(), "");
  for (const auto& [offset, byte] : c.changed) expected[offset] = byte;
  EXPECT_EQ(run.files.Get("PZ.EXE"), expected);
  // The block goes out in a single write call however many entries were given. For "Top=F4" the
  // listed byte equals the stored one: the file stays the same, yet one write is expected, which
  // is why that case lists it.
  EXPECT_EQ(run.faults.calls(pc::FileOp::kWrite), c.changed.empty() ? 0 : 1);
  EXPECT_EQ(run.machine.dos().open_files(), 0);
}

// Spelled out in full, so a change to the program's wording fails here.
const std::string UPDATED = "\nProgram has been updated.\n";
// Also the answer when a program name is given but no entry.
const std::string NO_ENTRIES =
    "pztune: --set needs NAME=VALUE entries\n"
    "Try 'pztune --help' for more information.\n";

// Keys are checked on the block as all entries leave it: Help=F2 with Page/Half=F1 swaps the
// stored F1 and F2 and passes, while Top=F1 alone meets the stored Help=F1. One bad entry holds
// back the good ones too, as Colour=1f does with Help=F1. A repeated name is reported as such, so
// the second Left is not also called a clash with Right=F7. A bare word at the end names the
// program; "Right" among the entries is an error.
INSTANTIATE_TEST_SUITE_P(
    Entries, SetTableTest,
    ::testing::Values(
        SetCase{"good",
                {"Help=F2", "Page/Half=F1", "normal_attr=2F", "exit_border=04"},
                0,
                UPDATED,
                {{key_at(0), 2},
                 {key_at(1), 1},
                 {colour_at(0), 0x2F},
                 {colour_at(4), 0x04}}},
        SetCase{"good, names in either case, keys without F, program named",
                {"help=2", "PAGE/HALF=f1", "PZ.EXE"},
                0,
                UPDATED,
                {{key_at(0), 2}, {key_at(1), 1}}},
        SetCase{"a value the file already holds",
                {"Top=F4"},
                0,
                UPDATED,
                {{key_at(3), 4}}},
        SetCase{"duplicate key, the later command given",
                {"Top=F1"},
                1,
                "pztune: Top=F1: F1 is also the key of Help\n",
                {}},
        SetCase{"duplicate key, the earlier command given",
                {"Help=F4"},
                1,
                "pztune: Help=F4: F4 is also the key of Top\n",
                {}},
        SetCase{"bad hex byte",
                {"fkey_attr=4g"},
                1,
                "pztune: fkey_attr=4g: not two hexadecimal digits\n",
                {}},
        SetCase{"one hex digit",
                {"fkey_attr=f"},
                1,
                "pztune: fkey_attr=f: not two hexadecimal digits\n",
                {}},
        SetCase{"unknown name",
                {"Colour=1f", "Help=F1"},
                1,
                "pztune: Colour=1f: no such name\n",
                {}},
        SetCase{"keys outside F1..F10",
                {"Help=F0", "End=F11", "Top=F100", "RFind=x"},
                1,
                "pztune: Help=F0: not a function key F1 to F10\n"
                "pztune: End=F11: not a function key F1 to F10\n"
                "pztune: Top=F100: not a function key F1 to F10\n"
                "pztune: RFind=x: not a function key F1 to F10\n",
                {}},
        SetCase{"one line per bad entry, in the order given",
                {"Left=F8", "normal_attr=zz", "Right", "Right=F7", "Left=F7",
                 "Help=F1"},
                1,
                "pztune: normal_attr=zz: not two hexadecimal digits\n"
                "pztune: Right: not NAME=VALUE\n"
                "pztune: Left=F7: given more than once\n",
                {}},
        SetCase{"stored value bad",
                {"Help=F1"},
                1,
                "pztune: Top=0 (stored): not a function key F1 to F10\n",
                {}},
        SetCase{"nothing to set", {}, 1, NO_ENTRIES, {}},
        SetCase{"only a program name", {"PZ.EXE"}, 1, NO_ENTRIES, {}},
        SetCase{"usage asked for", {"Help=F1", "?"}, 1, "", {}, true}));

TEST(SetTest, FailuresOfTheSearchAndTheWriteBack) {
  // A --show of the same file counts the seeks and reads that the search
  // takes. The check of the write-back reads the found bytes back, and then
  // the write-back seeks to the block and writes it.
  ProgramRun probe;
  probe.put_sample();
  probe.run({"--show"});
  // Taken from a real run, since the read-ahead decides how many calls the search makes. The
  // counts hold for --set because it searches the same file in the same way; the write-back's
  // first seek is then seeks + 1 and its first read reads + 1.
  const int seeks = probe.faults.calls(pc::FileOp::kSeek);
  const int reads = probe.faults.calls(pc::FileOp::kRead);
  struct Case {
    const char* name;
    std::function<void(pc::FaultyFileSystem&)> plant;
    int status;
    std::string err;
  };
  // Calls are counted from 1 for each kind of operation separately, so failing the first write
  // needs no knowledge of the seeks and reads before it.
  const auto fail = [](pc::FileOp op, int call) {
    return [op, call](pc::FaultyFileSystem& f) {
      f.FailAt(op, call, pc::FileError::kHardData);
    };
  };
  // In the order the calls happen. Failures up to the open give status 1, the search gives 3, and
  // from the lock on it is 4; only the seek to the block has a message of its own there.
  const Case cases[] = {
      {"open", fail(pc::FileOp::kOpen, 1), 1,
       "\nParameter error, program PZ.EXE not found.\n" + usage()},
      {"search read",
       [](pc::FaultyFileSystem& f) {
         f.FailReadsTouching(SEARCH_START, SEARCH_START + 1,
                             pc::FileError::kHardData);
       },
       3, "Error reading program PZ.EXE, expected data not found.\n"},
      {"the lock", fail(pc::FileOp::kLock, 1), 4,
       "Error re-writing program PZ.EXE.\n"},
      {"the check's stat", fail(pc::FileOp::kStat, 1), 4,
       "Error re-writing program PZ.EXE.\n"},
      {"the check's read", fail(pc::FileOp::kRead, reads + 1), 4,
       "Error re-writing program PZ.EXE.\n"},
      {"seek to the block", fail(pc::FileOp::kSeek, seeks + 1), 4,
       "Seek error writing program PZ.EXE.\n"},
      {"write", fail(pc::FileOp::kWrite, 1), 4,
       "Error re-writing program PZ.EXE.\n"},
      {"close", fail(pc::FileOp::kClose, 1), 4,
       "Error re-writing program PZ.EXE.\n"},
  };
  for (const Case& c : cases) {
    ProgramRun run;
    std::vector<uint8_t> original = run.put_sample();
    c.plant(run.faults);
    // Two entries are needed to get as far as the write-back: Help=F2 alone would clash with the
    // stored Page/Half=F2 and be refused before it.
    pc::RunResult result = run.run({"--set", "Help=F2", "Page/Half=F1"});
    EXPECT_TRUE(result.completed) << c.name;
    EXPECT_EQ(result.status, c.status) << c.name;
    EXPECT_EQ(run.keys.err(), c.err) << c.name;
    // Holds for the failed close as well: no handle may be left behind.
    EXPECT_EQ(run.machine.dos().open_files(), 0) << c.name;
    // By the time the close fails the block is already written and flushed, so the file may differ
    // from the original although the run reports an error. The other failures come before any byte
    // has changed.
    if (std::string(c.name) != "close") {
      EXPECT_EQ(run.files.Get("PZ.EXE"), original) << c.name;
    }
  }
}

TEST(RoundTripTest, ShowOfOneFileSetOntoAnotherGivesTheSameBlock) {
  ProgramRun run;
  SampleViewer a;
  // The stored keys in reverse: nearly all entries change, and the ten numbers stay distinct, as
  // --set demands.
  const uint8_t keys[] = {10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
  for (int i = 0; i < COMMAND_COUNT; ++i) a.block.keys[i].key_number = keys[i];
  // Values with a zero in either digit, or in both, show that the text keeps two digits: 04 must
  // not come back as a single 4, which --set refuses.
  const uint8_t colours[] = {0x2F, 0xAB, 0x00, 0x04, 0x02, 0xF0};
  for (int k = 0; k < ATTRIBUTE_COUNT; ++k) a.block.attribute(k) = colours[k];
  SampleViewer b;
  // Puts B's block at another offset than A's, so the entries must land where B's own search finds
  // its block.
  b.signature_offset = SEARCH_START + 5000;
  const std::vector<uint8_t> image_a = run.put_sample("A.EXE", a);
  // Not const: A's block is copied into it below to make the image expected of B.
  std::vector<uint8_t> image_b = run.put_sample("B.EXE", b);

  ASSERT_EQ(run.run({"--show", "A.EXE"}).status, 0);
  std::vector<std::string> args = {"--set"};
  // Must be read before the next run, while the output is that of --show alone.
  for (const std::string& line : words(run.keys.out())) args.push_back(line);
  args.push_back("B.EXE");
  // --set, the sixteen lines and the file name.
  ASSERT_EQ(args.size(), 18u);
  EXPECT_EQ(run.run(args).status, 0);
  EXPECT_EQ(run.keys.err(), UPDATED);

  const std::vector<uint8_t> now_b = run.files.Get("B.EXE");
  const size_t at_a = a.signature_offset + SIGNATURE_TO_BLOCK;
  const size_t at_b = b.signature_offset + SIGNATURE_TO_BLOCK;
  // Stops the test if the length changed, before the ranges below are formed from offsets into
  // now_b.
  ASSERT_EQ(now_b.size(), image_b.size());
  // All 76 bytes can be equal although the text carries only the ten key numbers and six colours:
  // both samples start with the same default block, so the rest of the entries already agrees.
  EXPECT_EQ(std::vector<uint8_t>(now_b.begin() + at_b,
                                 now_b.begin() + at_b + CONFIG_BLOCK_SIZE),
            std::vector<uint8_t>(image_a.begin() + at_a,
                                 image_a.begin() + at_a + CONFIG_BLOCK_SIZE));
  // Nothing else of B changed, and A was only read.
  std::copy(image_a.begin() + at_a, image_a.begin() + at_a + CONFIG_BLOCK_SIZE,
            image_b.begin() + at_b);
  EXPECT_EQ(now_b, image_b);
  EXPECT_EQ(run.files.Get("A.EXE"), image_a);
}

}  // namespace
}  // namespace customizer
