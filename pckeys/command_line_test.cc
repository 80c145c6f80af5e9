// Tests pckeys' command line: it runs the key viewer without arguments,
// prints the texts of --version and --help, and refuses every other
// argument.
#include "pckeys/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dosutils/version.h"
#include "pc/keys.h"
#include "pc/machine.h"
#include "pc/run.h"
#include "pc/testing/headless.h"
#include "pc/testing/mem_file_system.h"

namespace pckeys {
namespace {

// The texts name the program by the name it was started with, which is
// dos-pckeys here.
TEST(PckeysCommandLineTest, OptionsPrintAndEveryOtherArgumentIsRefused) {
  const std::string version = std::string("dos-pckeys (dosutils) ") +
                              dosutils::kVersion + "\n" +
                              dosutils::kVersionNotice;
  const std::string help =
      "Usage: dos-pckeys [--help | --version]\n"
      "\n"
      "Shows each key as the emulated PC receives it: its key words as INT "
      "16h\n"
      "AH=10h and AH=00h give them, its name and the shift flags. Two Esc "
      "keys\n"
      "in a row end it.\n"
      "\n"
      "  -h, --help     show this text and exit\n"
      "  -V, --version  show the version and exit\n"
      "\n"
      "Report bugs to: " +
      std::string(dosutils::kBugReportAddress) + "\n";
  const std::string try_help =
      "Try 'dos-pckeys --help' for more information.\n";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
    // Whether the key viewer ran: it showed its title and read both Esc
    // keys.
    bool viewer;
  };
  const Case cases[] = {
      {{}, 0, "", "", true},
      {{"--version"}, 0, version, "", false},
      {{"-V"}, 0, version, "", false},
      {{"--help"}, 0, help, "", false},
      {{"-h", "x"}, 0, help, "", false},
      {{"-x"}, 1, "", "dos-pckeys: unknown option '-x'\n" + try_help, false},
      {{"--Help"},
       1,
       "",
       "dos-pckeys: unknown option '--Help'\n" + try_help,
       false},
      {{"keys"}, 1, "", "dos-pckeys: extra operand 'keys'\n" + try_help, false},
      {{"-"}, 1, "", "dos-pckeys: extra operand '-'\n" + try_help, false},
      {{"--"}, 0, "", "", true},
      {{"--", "--help"},
       1,
       "",
       "dos-pckeys: extra operand '--help'\n" + try_help,
       false},
  };
  for (const Case& c : cases) {
    std::string what = ::testing::PrintToString(c.args);
    pc::HeadlessFrontEnd front;
    front.Key(pc::key::kEsc).Key(pc::key::kEsc);
    pc::MemFileSystem files;
    pc::Machine machine(pc::MachineConfig{}, front, files);
    pc::RunResult run = pc::RunProgram(machine, [&](pc::Machine& m) {
      return RunPckeys(m, c.args, nullptr, "dos-pckeys");
    });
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
}  // namespace pckeys
