// pckeys' command line: the key viewer without arguments, --version and
// --help, and every other argument refused.
#include "pc/pckeys/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dosutils/version.h"
#include "pc/headless.h"
#include "pc/keys.h"
#include "pc/machine.h"
#include "pc/mem_file_system.h"
#include "pc/run.h"

namespace pc::pckeys {
namespace {

TEST(PckeysCommandLineTest, OptionsPrintAndEveryOtherArgumentIsRefused) {
  const std::string usage = "Usage: pckeys [--help | --version]\n";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
    bool viewer;  // the key viewer ran: its title shown, both Esc keys taken
  };
  const Case cases[] = {
      {{}, 0, "", "", true},
      {{"--version"},
       0,
       std::string("pckeys (dosutils) ") + dosutils::kVersion + "\n",
       "",
       false},
      {{"--help"},
       0,
       usage + "\n"
               "Shows each key as the emulated PC receives it: its key word, "
               "its name\n"
               "and the Insert and Caps Lock states. Two Esc keys in a row end "
               "it.\n"
               "\n"
               "  --help     show this text and exit\n"
               "  --version  show the version and exit\n",
       "",
       false},
      {{"-x"},
       1,
       "",
       "pckeys: unknown argument '-x' (pckeys takes no arguments)\n" + usage,
       false},
  };
  for (const Case& c : cases) {
    std::string what = ::testing::PrintToString(c.args);
    HeadlessFrontEnd front;
    front.Key(key::kEsc).Key(key::kEsc);
    MemFileSystem files;
    Machine machine(MachineConfig{}, front, files);
    RunResult run =
        RunProgram(machine, [&](Machine& m) { return RunPckeys(m, c.args); });
    EXPECT_TRUE(run.completed) << what;
    EXPECT_EQ(run.status, c.status) << what;
    EXPECT_EQ(front.out(), c.out) << what;
    EXPECT_EQ(front.err(), c.err) << what;
    EXPECT_EQ(machine.RowText(0).find("pckeys:") != std::string::npos, c.viewer)
        << what;
    EXPECT_EQ(front.script_done(), c.viewer) << what;
  }
}

}  // namespace
}  // namespace pc::pckeys
