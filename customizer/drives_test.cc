// Tests of pztune's program name on the PC's drives: a name with a drive in
// every command, the --drive option, and the names and drives that open
// nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "customizer/pztune.h"
#include "customizer/testing/pztune_rig.h"
#include "pc/keys.h"

namespace customizer {
namespace {

namespace key = pc::key;
using testing::ProgramRun;

std::string usage() {
  std::string text;
  for (int i = 0; !usage_lines[i].empty(); ++i) text += usage_lines[i];
  return text;
}

// What one run left: its status, streams and files.
struct Seen {
  int status;
  std::string out;
  std::string err;
  std::vector<uint8_t> bytes;  // the bytes of the file the name stands for
  std::vector<std::string> names;
};

// The commands, each of which takes the program name last: the form left
// with F10, the form with the first two keys swapped and then F2, --show
// and --set.
struct Command {
  const char* what;
  std::vector<std::string> args;
  bool swap_on_form;
};
const Command COMMANDS[] = {
    {"form, F10", {}, false},
    {"form, F2", {}, true},
    {"--show", {"--show"}, false},
    {"--set", {"--set", "Help=F2", "Page/Half=F1"}, false},
};

// Runs pztune with the drive options, the command and the name on a machine
// whose files hold the sample viewer under the path stored, and the folders
// floppy and floppy/SUB.
Seen run_with(const std::vector<std::string>& drives, const Command& command,
              const std::string& name, const std::string& stored) {
  ProgramRun run;
  run.files.AddDirectory("floppy");
  run.files.AddDirectory("floppy/SUB");
  run.put_sample(stored);
  if (command.swap_on_form) run.keys.Type("2").Key(key::kTab).Type("1");
  run.keys.Key(command.swap_on_form ? key::F(2) : key::F(10));
  std::vector<std::string> args = drives;
  args.insert(args.end(), command.args.begin(), command.args.end());
  args.push_back(name);
  const pc::RunResult result = run.run(args);
  EXPECT_TRUE(result.completed);
  return {result.status, run.keys.out(), run.keys.err(), run.files.Get(stored),
          run.files.Names()};
}

TEST(DriveNamesTest, ANameWithADriveWorksInEveryCommand) {
  struct Case {
    std::vector<std::string> drives;
    const char* name;
    const char* stored;
  } cases[] = {
      {{}, "C:PZ.EXE", "PZ.EXE"},
      {{}, "c:pz.exe", "PZ.EXE"},
      {{}, "C:\\PZ.EXE", "PZ.EXE"},
      {{"--drive=A:floppy"}, "A:PZ.EXE", "floppy/PZ.EXE"},
      {{"--drive=a:floppy/"}, "a:SUB\\..\\pz.exe", "floppy/PZ.EXE"},
      {{"--drive=A:floppy"}, "A:SUB\\PZ.EXE", "floppy/SUB/PZ.EXE"},
      {{"--drive=A:floppy", "--drive=A:"}, "PZ.EXE", "floppy/PZ.EXE"},
      {{"--drive=A:floppy", "--lock-wait=0", "--drive=a:"},
       "\\PZ.EXE",
       "floppy/PZ.EXE"},
      {{"--drive=C:floppy"}, "SUB\\PZ.EXE", "floppy/SUB/PZ.EXE"},
  };
  for (const Command& command : COMMANDS) {
    // The same command on PZ.EXE on drive C:, as it ran before there were
    // drives.
    const Seen plain = run_with({}, command, "PZ.EXE", "PZ.EXE");
    ASSERT_EQ(plain.status, 0) << command.what;
    const bool writes = command.swap_on_form || command.args.size() > 1;
    EXPECT_EQ(plain.bytes != make_viewer_image(SampleViewer{}), writes)
        << command.what;
    for (const Case& c : cases) {
      const std::string what = std::string(command.what) + " " + c.name;
      const Seen seen = run_with(c.drives, command, c.name, c.stored);
      EXPECT_EQ(seen.status, plain.status) << what;
      EXPECT_EQ(seen.out, plain.out) << what;
      EXPECT_EQ(seen.err, plain.err) << what;
      EXPECT_EQ(seen.bytes, plain.bytes) << what;
      EXPECT_EQ(seen.names, std::vector<std::string>{c.stored}) << what;
    }
  }
}

// A drive without a disk (none given, or a folder that does not exist), a
// drive that is not a letter, two colons and a ".." above a root open
// nothing. Each gives "Parameter error" with the name as typed, as a
// missing file does.
TEST(DriveNamesTest, NamesThatOpenNothingAreParameterErrors) {
  const char* const names[] = {
      "A:PZ.EXE", "B:PZ.EXE",   "1:PZ.EXE",       "C::PZ.EXE", "A:C:PZ.EXE",
      "PZ.EXE:",  "..\\PZ.EXE", "C:\\..\\PZ.EXE", "C:"};
  for (const Command& command : COMMANDS) {
    for (const char* name : names) {
      const std::string what = std::string(command.what) + " " + name;
      const Seen seen = run_with({"--drive=B:gone"}, command, name, "PZ.EXE");
      const std::string error =
          "\nParameter error, program " + std::string(name) + " not found.\n";
      const bool form = command.args.empty();
      EXPECT_EQ(seen.status, 1) << what;
      EXPECT_EQ(seen.out, form ? usage() : "") << what;
      EXPECT_EQ(seen.err, form ? error : error + usage()) << what;
      EXPECT_EQ(seen.bytes, make_viewer_image(SampleViewer{})) << what;
      EXPECT_EQ(seen.names, std::vector<std::string>{"PZ.EXE"}) << what;
    }
  }
}

TEST(DriveNamesTest, ADriveOptionThatIsNoDriveIsRefused) {
  for (const char* option : {"--drive=", "--drive=A", "--drive=1:x",
                             "--drive=AB:x", "--drive=A=x", "--drive=A:x\\y"}) {
    ProgramRun run;
    run.put_sample();
    const pc::RunResult result =
        run.run({"--lock-wait=5", option, "PZ.EXE"}, "dos-pztune");
    EXPECT_EQ(result.status, 1) << option;
    EXPECT_EQ(run.keys.out(), "") << option;
    EXPECT_EQ(run.keys.err(),
              "dos-pztune: invalid drive '" + std::string(option) +
                  "' (a drive letter and a colon, then a folder or "
                  "nothing)\nTry 'dos-pztune --help' for more "
                  "information.\n")
        << option;
    EXPECT_EQ(run.faults.calls(pc::FileOp::kOpen), 0) << option;
  }
}

}  // namespace
}  // namespace customizer
