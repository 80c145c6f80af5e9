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

const std::string kUsageLine =
    "Usage: setup [--help | --version | --check FILE...]\n";

TEST(SetupCommandLineTest, OptionsPrintAndEveryOtherArgumentIsRefused) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
  };
  auto refused = [](const std::string& arg) {
    return "setup: unknown argument '" + arg +
           "' (the dialogue takes no arguments)\n" + kUsageLine;
  };
  const std::string version =
      std::string("setup (dosutils) ") + dosutils::kVersion + "\n";
  const Case cases[] = {
      {{"--version"}, 0, version, ""},
      {{"--version", "more"}, 0, version, ""},
      {{"--help"},
       0,
       kUsageLine +
           "\n"
           "Creates, modifies and selects terminal emulator specification "
           "files\n"
           "through a question-and-answer dialogue, and writes the selected "
           "one as\n"
           "ZU$$ZI.SET in the current directory. With standard input not a\n"
           "terminal, its lines are the answers.\n"
           "\n"
           "  --check FILE...\n"
           "             check specification files as they load, without the\n"
           "             dialogue: each problem as FILE:LINE:, or a summary "
           "line\n"
           "  --help     show this text and exit\n"
           "  --version  show the version and exit\n",
       ""},
      {{"--frob"}, 1, "", refused("--frob")},
      {{"HOST.SPC"}, 1, "", refused("HOST.SPC")},
      {{""}, 1, "", refused("")},
      {{"--check"},
       1,
       "",
       "setup: --check needs at least one file\n" + kUsageLine},
      {{"--CHECK", "A.SPC"}, 1, "", refused("--CHECK")},
  };
  for (const Case& c : cases) {
    std::string what = ::testing::PrintToString(c.args);
    testing::SetupRig rig;
    rig.Answer({"4"});
    pc::RunResult run = pc::RunProgram(rig.machine, [&](pc::Machine& m) {
      return RunSetupCommand(m, c.args);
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
