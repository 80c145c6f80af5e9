// setup's command line: the dialogue without arguments, --version and
// --help, and every other argument refused.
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
      "Usage: termsetup [--help | --version | --check FILE...]\n"
      "\n"
      "Creates, modifies and selects terminal emulator specification files\n"
      "through a question-and-answer dialogue, and writes the selected one "
      "as\n"
      "ZU$$ZI.SET in the current directory. With standard input not a\n"
      "terminal, its lines are the answers.\n"
      "\n"
      "  --check FILE...\n"
      "                 check specification files as they load, without the\n"
      "                 dialogue: each problem as FILE:LINE:, or a summary "
      "line\n"
      "  -h, --help     show this text and exit\n"
      "  -V, --version  show the version and exit\n";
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
    // No dialogue: nothing on the console, no key taken, no file touched.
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

TEST(SetupCommandLineTest, NoArgumentRunsTheDialogue) {
  testing::SetupRig rig;
  rig.Answer({"4"});
  pc::RunResult run = pc::RunProgram(
      rig.machine, [&](pc::Machine& m) { return RunSetupCommand(m, {}); });
  EXPECT_TRUE(run.completed);
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(rig.keys.script_done());
  EXPECT_EQ(rig.Row(0), "Orvane Personal Computer");
  EXPECT_EQ(rig.files.GetText("ZU$$ZI.SET"), std::string("\0\r\n\x1a", 4));
}

}  // namespace
}  // namespace setup
