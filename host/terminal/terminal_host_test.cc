// Tests of the machine that RunOnPort gives a program, whose drives come
// from DOSUTILS_DRIVES.
#include "host/terminal/terminal_host.h"

#include <gtest/gtest.h>

#include <string>

#include "host/terminal/testing/program_runs.h"
#include "host/terminal/testing/scripted_port.h"
#include "pc/testing/machine_state.h"

namespace pc {
namespace {

using testing::RunProgramOn;
using testing::ScriptedPort;

// Settings apply in order. In ";a:floppy;;C:/specs/;A:;" the empty ones are skipped, the
// lower-case letter counts as A:, the trailing slash is dropped, and the bare "A:" selects the
// drive mounted earlier.
TEST(TerminalHostTest, TheDrivesOfTheEnvironment) {
  struct Case {
    const char* value;  // nullptr if it is not set.
    int status;
    // What the program finds, or nullptr if it never ran.
    const char* drives;
    // Compared with the whole of standard error, so "" also checks that a good list gives no
    // message.
    const char* err;
  } cases[] = {
      {nullptr, 0, "C:= current C:", ""},
      {"", 0, "C:= current C:", ""},
      {"A:/media/floppy", 0, "A:=/media/floppy C:= current C:", ""},
      {";a:floppy;;C:/specs/;A:;", 0, "A:=floppy C:=/specs current A:", ""},
      {"B:", 0, "C:= current B:", ""},
      {"A:floppy;floppy;B:x", 2, nullptr,
       "prog: invalid drive 'floppy' in DOSUTILS_DRIVES (a drive letter and "
       "a colon, then a folder or nothing)\n"},
      {"1:x", 2, nullptr,
       "prog: invalid drive '1:x' in DOSUTILS_DRIVES (a drive letter and a "
       "colon, then a folder or nothing)\n"},
  };
  for (const Case& c : cases) {
    const std::string what = c.value == nullptr ? "unset" : c.value;
    ScriptedPort port;
    port.Terminal(0, false);
    // An unset variable and an empty one take different paths in RunOnPort: only the empty one
    // reaches ParseDriveList, and both must leave the default drives.
    if (c.value != nullptr) port.Env("DOSUTILS_DRIVES", c.value);
    std::string drives;
    bool ran = false;
    testing::Outcome run =
        RunProgramOn(port, [&](Machine& m, testing::Outcome&) {
          ran = true;
          drives = testing::DrivesOf(m.dos().drives());
          return 0;
        });
    EXPECT_EQ(run.status, c.status) << what;
    // Status 2 also reports write errors, so this flag is what shows that a bad list stopped the
    // run before the program started.
    EXPECT_EQ(ran, c.drives != nullptr) << what;
    EXPECT_EQ(drives, c.drives == nullptr ? "" : c.drives) << what;
    EXPECT_EQ(port.err(), c.err) << what;
  }
}

}  // namespace
}  // namespace pc
