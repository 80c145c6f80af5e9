// Tests the file names of setup on the drives of the PC: in the load and
// the save of the dialogue, in ZU$$ZI.SET, and in --check, --show, --set
// and --select. Also tests drives without a disk and names that are not
// file names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/command_line.h"
#include "setup/testing/commands.h"
#include "setup/testing/setup_rig.h"

namespace setup {
namespace {

using testing::DefaultFile;
using testing::Outcome;
using testing::RunCommand;
using testing::SetupRig;

const std::string kSavePrompt =
    "To save specification values enter filename (or press Enter to return"
    "\r\nto Function Selection Menu): ";
const std::string kLoadPrompt =
    "Enter filename (or press Enter to return\r\nto Function Selection "
    "Menu): ";
const std::string kEmptySelection = std::string("\0\r\n\x1a", 4);

// Types the answers of Create with every default accepted, up to the save
// prompt.
void CreateWithDefaults(SetupRig& rig) {
  rig.Answer({"3"});
  for (int i = 0; i < 14; ++i) rig.Answer({""});
}

// Runs the dialogue with the command line args on the files of the rig, to
// its end.
void RunDialogue(SetupRig& rig, const std::vector<std::string>& args = {}) {
  const Outcome outcome = RunCommand(rig, args);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_TRUE(rig.keys.script_done());
}

// A rig with the folders floppy and floppy/SUB.
struct DriveRig : SetupRig {
  DriveRig() {
    files.AddDirectory("floppy");
    files.AddDirectory("floppy/SUB");
  }
};

TEST(DialogueDrivesTest, ASaveGoesToTheDriveItNames) {
  struct Case {
    std::vector<std::string> args;
    const char* typed;
    const char* stored;
  } cases[] = {
      {{}, "C:NEW.SPC", "NEW.SPC"},
      {{}, "c:\\new.spc", "new.spc"},
      {{"--drive=A:floppy"}, "A:NEW.SPC", "floppy/NEW.SPC"},
      {{"--drive=A:floppy"}, "a:SUB\\NEW.SPC", "floppy/SUB/NEW.SPC"},
      {{"--drive=A:floppy", "--drive=A:"}, "NEW.SPC", "floppy/NEW.SPC"},
  };
  for (const Case& c : cases) {
    DriveRig rig;
    CreateWithDefaults(rig);
    rig.Answer({c.typed, "4"});
    RunDialogue(rig, c.args);
    EXPECT_NE(rig.transcript().find(kSavePrompt + c.typed + "\r\n"),
              std::string::npos)
        << c.typed;
    EXPECT_EQ(rig.files.GetText(c.stored), DefaultFile()) << c.typed;
    EXPECT_EQ(rig.files.Names().size(), 2u) << c.typed;
  }
}

// A drive without a disk, a name that is not a file name and a ".." above
// the root are reported with the message for their status, and the name is
// asked again. Nothing is made.
TEST(DialogueDrivesTest, ASaveThatCannotBeDoneIsReportedAndAskedAgain) {
  struct Case {
    const char* typed;
    std::string said;
  } cases[] = {
      {"A:NEW.SPC", "FILE ERROR \r\n\r\n"},
      {"B:NEW.SPC", "FILE ERROR \r\n\r\n"},
      {"A::NEW.SPC", "Not a valid filename \r\n\r\n"},
      {"1:NEW.SPC", "Not a valid filename \r\n\r\n"},
      {"C:NEW:SPC", "Not a valid filename \r\n\r\n"},
      {"..\\NEW.SPC", "\r\nFile not found \r\n\r\n"},
      {"C:\\..\\NEW.SPC", "\r\nFile not found \r\n\r\n"},
  };
  for (const Case& c : cases) {
    DriveRig rig;
    CreateWithDefaults(rig);
    rig.Answer({c.typed, "C:OK.SPC", "4"});
    RunDialogue(rig, {"--drive=B:gone"});
    const std::string talk =
        kSavePrompt + c.typed + "\r\n" + c.said + kSavePrompt + "C:OK.SPC\r\n";
    EXPECT_NE(rig.transcript().find(talk), std::string::npos)
        << c.typed << "\n"
        << rig.transcript();
    EXPECT_EQ(rig.files.Names(),
              (std::vector<std::string>{"OK.SPC", "ZU$$ZI.SET"}))
        << c.typed;
  }
}

// Select loads by a name with a drive, or reports the drive, and writes
// ZU$$ZI.SET in the current directory of the current drive; so does Exit.
TEST(DialogueDrivesTest, SelectLoadsByDriveAndWritesInTheCurrentDirectory) {
  DriveRig rig;
  rig.files.Put("T1.SPC", DefaultFile());
  rig.files.Put("floppy/SUB/T2.SPC", DefaultFile());
  pc::FileError error;
  ASSERT_TRUE(rig.machine.dos().MountDrive(0, "floppy", &error));
  ASSERT_TRUE(rig.machine.dos().ChangeDirectory("A:SUB", &error));
  rig.machine.dos().SelectDrive(0);
  rig.Answer({"1", "D:T1.SPC", "C::T1.SPC", "C:T1.SPC"});
  RunDialogue(rig);
  EXPECT_NE(rig.transcript().find(
                kLoadPrompt + "D:T1.SPC\r\nFILE ERROR \r\n\r\n" + kLoadPrompt +
                "C::T1.SPC\r\nNot a valid filename \r\n\r\n" + kLoadPrompt +
                "C:T1.SPC\r\n"),
            std::string::npos)
      << rig.transcript();
  EXPECT_EQ(rig.files.GetText("floppy/SUB/ZU$$ZI.SET"), DefaultFile());

  rig.Answer({"1", "T2.SPC"});
  RunDialogue(rig);
  EXPECT_EQ(rig.files.GetText("floppy/SUB/ZU$$ZI.SET"), DefaultFile());
  rig.Answer({"4"});
  RunDialogue(rig);
  EXPECT_EQ(rig.files.GetText("floppy/SUB/ZU$$ZI.SET"), kEmptySelection);
  EXPECT_EQ(rig.files.Names(),
            (std::vector<std::string>{"T1.SPC", "floppy/SUB/T2.SPC",
                                      "floppy/SUB/ZU$$ZI.SET"}));
}

// The commands on files with drive names do what they do with the plain
// name, and write the name as typed.
TEST(CommandDrivesTest, EveryCommandTakesANameWithADrive) {
  struct Case {
    std::vector<std::string> drives;
    const char* typed;
    const char* stored;
  } cases[] = {
      {{}, "C:T1.SPC", "T1.SPC"},
      {{}, "c:t1.spc", "T1.SPC"},
      {{"--drive=A:floppy"}, "A:SUB\\T1.SPC", "floppy/SUB/T1.SPC"},
      {{"--drive=A:floppy", "--drive=A:"},
       "SUB\\..\\SUB\\T1.SPC",
       "floppy/SUB/T1.SPC"},
  };
  const std::vector<std::vector<std::string>> commands = {
      {"--check"}, {"--show"}, {"--select"}, {"--set", "parity=1"}};
  for (const std::vector<std::string>& command : commands) {
    DriveRig plain;
    plain.files.Put("T1.SPC", DefaultFile());
    std::vector<std::string> args = command;
    args.push_back("T1.SPC");
    const Outcome want = RunCommand(plain, args);
    ASSERT_EQ(want.status, 0) << command[0];
    for (const Case& c : cases) {
      const std::string what = command[0] + " " + c.typed;
      DriveRig rig;
      rig.files.Put(c.stored, DefaultFile());
      args = c.drives;
      args.insert(args.end(), command.begin(), command.end());
      args.push_back(c.typed);
      const Outcome seen = RunCommand(rig, args);
      EXPECT_EQ(seen.status, 0) << what;
      std::string out = want.out;
      if (command[0] == "--check") out.replace(0, 6, c.typed);
      EXPECT_EQ(seen.out, out) << what;
      EXPECT_EQ(seen.err, "") << what;
      EXPECT_EQ(rig.files.GetText(c.stored), plain.files.GetText("T1.SPC"))
          << what;
      // ZU$$ZI.SET in the current directory of the current drive.
      const std::string selection =
          c.drives.size() == 2 ? "floppy/ZU$$ZI.SET" : "ZU$$ZI.SET";
      EXPECT_EQ(rig.files.GetText(selection), plain.files.GetText("ZU$$ZI.SET"))
          << what;
      EXPECT_EQ(rig.files.Names().size(), plain.files.Names().size()) << what;
    }
  }
}

TEST(CommandDrivesTest, NamesThatOpenNothingAreReportedAsTyped) {
  struct Case {
    const char* typed;
    const char* said;
  } cases[] = {
      {"A:T1.SPC", "cannot be opened: FILE ERROR"},
      {"B:T1.SPC", "cannot be opened: FILE ERROR"},
      {"C::T1.SPC", "cannot be opened: Not a valid filename"},
      {"1:T1.SPC", "cannot be opened: Not a valid filename"},
      {"..\\T1.SPC", "cannot be opened: File not found"},
  };
  for (const Case& c : cases) {
    for (const std::string command : {"--check", "--show", "--select"}) {
      const std::string what = command + " " + c.typed;
      DriveRig rig;
      rig.files.Put("T1.SPC", DefaultFile());
      const Outcome seen =
          RunCommand(rig, {"--drive=B:gone", command, c.typed});
      EXPECT_EQ(seen.status, 1) << what;
      const std::string line = std::string(c.typed) + ": " + c.said + "\n";
      // --check reports on standard output, and the other commands refuse
      // on standard error.
      const bool check = command == "--check";
      EXPECT_EQ(seen.out, check ? line : "") << what;
      EXPECT_EQ(seen.err, check ? "" : "termsetup: " + line) << what;
      EXPECT_EQ(rig.files.Names(), std::vector<std::string>{"T1.SPC"}) << what;
    }
  }
  const std::string refused =
      "termsetup: invalid drive '--drive=AB:x' (a drive letter and a colon, "
      "then a folder or nothing)\nTry 'termsetup --help' for more "
      "information.\n";
  SetupRig rig;
  const Outcome seen = RunCommand(rig, {"--drive=AB:x", "--check", "T1.SPC"});
  EXPECT_EQ(seen.status, 1);
  EXPECT_EQ(seen.err, refused);
}

}  // namespace
}  // namespace setup
