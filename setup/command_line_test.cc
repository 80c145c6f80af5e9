// Tests the command line of setup: the dialogue without arguments,
// --version and --help, the commands on files, and the refusal of every
// other argument.
#include "setup/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dosutils/version.h"
#include "setup/testing/setup_rig.h"

namespace setup {
namespace {

// The texts name the program as it was started (here as termsetup).
TEST(SetupCommandLineTest, OptionsPrintAndEveryOtherArgumentIsRefused) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
  };
  auto refused = [](const std::string& why) {
    return "termsetup: " + why +
           "\nTry 'termsetup --help' for more information.\n";
  };
  const std::string version = std::string("termsetup (dosutils) ") +
                              dosutils::kVersion + "\n" +
                              dosutils::kVersionNotice;
  const std::string help =
      "Usage: termsetup [--drive=L:FOLDER]... [--lock-wait=SECONDS]\n"
      "       termsetup [--help | --version]\n"
      "       termsetup [--drive=L:FOLDER]... --show FILE\n"
      "       termsetup [--drive=L:FOLDER]... [--lock-wait=SECONDS] --set "
      "NAME=VALUE ...\n"
      "                     FILE\n"
      "       termsetup [--drive=L:FOLDER]... --select FILE\n"
      "       termsetup [--drive=L:FOLDER]... --check FILE...\n"
      "\n"
      "Creates, modifies and selects terminal emulator specification files\n"
      "through a question-and-answer dialogue, and writes the selected one "
      "as\n"
      "ZU$$ZI.SET in the current directory of the current drive. With\n"
      "standard input not a terminal, its lines are the answers.\n"
      "\n"
      "Without the dialogue:\n"
      "  --show FILE    print FILE's values and key definitions, one "
      "NAME=VALUE\n"
      "                 a line (line_speed=9600, parity=1* for a fixed "
      "value,\n"
      "                 key.F1=LOGON\\xE6)\n"
      "  --set NAME=VALUE ... FILE\n"
      "                 change those values and key definitions and save "
      "FILE\n"
      "                 as the dialogue saves it (a new FILE starts from "
      "the\n"
      "                 defaults; key.NAME= with nothing after it removes "
      "one)\n"
      "  --select FILE  write FILE as ZU$$ZI.SET, as menu choice 1 does\n"
      "  --check FILE...\n"
      "                 check specification files as they load: each "
      "problem\n"
      "                 as FILE:LINE:, or a summary line\n"
      "  --lock-wait=SECONDS\n"
      "                 before a save replaces a file, wait at most SECONDS\n"
      "                 (0 to 3600, default 10) for another program's lock "
      "on\n"
      "                 it\n"
      "  --drive=L:FOLDER\n"
      "                 make the host folder FOLDER the PC's drive L: (at "
      "first\n"
      "                 C: is the current folder and the current drive, and "
      "no\n"
      "                 other drive has a disk); --drive=L: makes L: the\n"
      "                 current drive, the drive of every name without one;\n"
      "                 both apply after DOSUTILS_DRIVES\n"
      "  -h, --help     show this text and exit\n"
      "  -V, --version  show the version and exit\n"
      "--lock-wait and --drive come before the other arguments.\n"
      "\n"
      "The value names, in the order of the file:\n"
      "  line_speed block_mode half_duplex parity stop_bits auto_new_line\n"
      "  auto_line_feed carriage_return null_suppress end_of_message "
      "scrolling\n"
      "  prompt_char xon_xoff change_entries modify_keys save_file_name\n"
      "and key.NAME for each key, named as the Key Definition Menu names "
      "it.\n"
      "Every argument after -- is a file, whatever it starts with or holds.\n"
      "\n"
      "Report bugs to: " +
      std::string(dosutils::kBugReportAddress) + "\n";
  const Case cases[] = {
      {{"--version"}, 0, version, ""},
      {{"--version", "more"}, 0, version, ""},
      {{"-V"}, 0, version, ""},
      {{"--help"}, 0, help, ""},
      {{"-h"}, 0, help, ""},
      {{"--frob"}, 1, "", refused("unknown option '--frob'")},
      {{"-v"}, 1, "", refused("unknown option '-v'")},
      {{"HOST.SPC"},
       1,
       "",
       refused("extra operand 'HOST.SPC' (the dialogue takes none)")},
      {{""}, 1, "", refused("extra operand '' (the dialogue takes none)")},
      {{"-"}, 1, "", refused("extra operand '-' (the dialogue takes none)")},
      {{"--check"}, 1, "", refused("--check needs at least one file")},
      {{"--CHECK", "A.SPC"}, 1, "", refused("unknown option '--CHECK'")},
      {{"--show"}, 1, "", refused("--show needs a file")},
      {{"--show", "A.SPC", "B.SPC"},
       1,
       "",
       refused("extra operand 'B.SPC' (--show takes one file)")},
      {{"--select"}, 1, "", refused("--select needs a file")},
      {{"--select", "A.SPC", "-x"},
       1,
       "",
       refused("extra operand '-x' (--select takes one file)")},
      {{"--set"},
       1,
       "",
       refused("--set needs a file after its NAME=VALUE entries")},
      {{"--set", "parity=1"},
       1,
       "",
       refused("--set needs a file after its NAME=VALUE entries")},
      {{"--set", "A.SPC"}, 1, "", refused("--set needs NAME=VALUE entries")},
      {{"--show=A.SPC"}, 1, "", refused("unknown option '--show=A.SPC'")},
      // The lock wait comes first and is a whole number of seconds up to an
      // hour. The arguments after it are read as they are without it.
      {{"--lock-wait=5", "--version"}, 0, version, ""},
      {{"--lock-wait=5", "-x"}, 1, "", refused("unknown option '-x'")},
      {{"--lock-wait=3601", "--help"},
       1,
       "",
       refused("invalid lock wait '--lock-wait=3601' (seconds from 0 to "
               "3600)")},
      {{"--lock-wait=", "--help"},
       1,
       "",
       refused("invalid lock wait '--lock-wait=' (seconds from 0 to 3600)")},
      {{"--lock-wait=-1", "--help"},
       1,
       "",
       refused("invalid lock wait '--lock-wait=-1' (seconds from 0 to "
               "3600)")},
      {{"--version", "--lock-wait=5"}, 0, version, ""},
      {{"--", "X"},
       1,
       "",
       refused("extra operand 'X' (the dialogue takes none)")},
      {{"--", "--help"},
       1,
       "",
       refused("extra operand '--help' (the dialogue takes none)")},
      {{"--check", "--"}, 1, "", refused("--check needs at least one file")},
      {{"--show", "--"}, 1, "", refused("--show needs a file")},
      {{"--show", "A.SPC", "--", "B.SPC"},
       1,
       "",
       refused("extra operand 'B.SPC' (--show takes one file)")},
      {{"--set", "parity=1", "--"},
       1,
       "",
       refused("--set needs a file after its NAME=VALUE entries")},
      {{"--set", "parity=1", "--", "A.SPC", "B.SPC"},
       1,
       "",
       refused("extra operand 'B.SPC' (--set takes one file)")},
      {{"--set", "--", "A.SPC"},
       1,
       "",
       refused("--set needs NAME=VALUE entries")},
  };
  for (const Case& c : cases) {
    std::string what = ::testing::PrintToString(c.args);
    testing::SetupRig rig;
    rig.Answer({"4"});
    pc::RunResult run = pc::RunProgram(rig.machine, [&](pc::Machine& m) {
      return RunSetupCommand(m, c.args, "termsetup");
    });
    EXPECT_TRUE(run.completed) << what;
    EXPECT_EQ(run.status, c.status) << what;
    EXPECT_EQ(rig.keys.out(), c.out) << what;
    EXPECT_EQ(rig.keys.err(), c.err) << what;
    // There is no dialogue: nothing on the console, no key taken, and no
    // file touched.
    EXPECT_EQ(rig.transcript(), "") << what;
    EXPECT_FALSE(rig.keys.script_done()) << what;
    EXPECT_EQ(rig.faults.calls(pc::FileOp::kOpen), 0) << what;
  }
}

TEST(SetupCommandLineTest, CheckReadsTheFilesAndNothingElse) {
  testing::SetupRig rig;
  rig.Answer({"4"});
  rig.files.Put("A.SPC", testing::DefaultFile());
  pc::RunResult run = pc::RunProgram(rig.machine, [&](pc::Machine& m) {
    return RunSetupCommand(m, {"--check", "A.SPC"});
  });
  EXPECT_TRUE(run.completed);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(rig.keys.out(),
            "A.SPC: 300 baud, character mode, 0 key definitions\n");
  EXPECT_EQ(rig.transcript(), "");
  EXPECT_FALSE(rig.keys.script_done());
  EXPECT_FALSE(rig.files.Exists("ZU$$ZI.SET"));
}

// After "--" a file may start with "-" or, for --set, hold a "=".
TEST(SetupCommandLineTest, AfterDoubleDashEveryArgumentIsAFile) {
  testing::SetupRig rig;
  rig.files.Put("-x.spc", testing::DefaultFile());
  pc::RunResult run = pc::RunProgram(rig.machine, [&](pc::Machine& m) {
    return RunSetupCommand(m, {"--check", "--", "-x.spc", "--"});
  });
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(rig.keys.out(),
            "-x.spc: 300 baud, character mode, 0 key definitions\n"
            "--: cannot be opened: File not found\n");
  testing::SetupRig set;
  run = pc::RunProgram(set.machine, [&](pc::Machine& m) {
    return RunSetupCommand(m, {"--set", "parity=1", "--", "A=B.SPC"});
  });
  EXPECT_EQ(run.status, 0) << set.keys.err();
  EXPECT_TRUE(set.files.Exists("A=B.SPC"));
  EXPECT_EQ(set.files.GetText("A=B.SPC").substr(0, 4), "300 ");
}

TEST(SetupCommandLineTest, NoArgumentOrDoubleDashRunsTheDialogue) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, std::vector<std::string>{"--"}}) {
    testing::SetupRig rig;
    rig.Answer({"4"});
    pc::RunResult run = pc::RunProgram(
        rig.machine, [&](pc::Machine& m) { return RunSetupCommand(m, args); });
    EXPECT_TRUE(run.completed);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(rig.keys.script_done());
    EXPECT_EQ(rig.Row(0), "Orvane Personal Computer");
    EXPECT_EQ(rig.files.GetText("ZU$$ZI.SET"), std::string("\0\r\n\x1a", 4));
  }
}

}  // namespace
}  // namespace setup
