#ifndef CONSOLE_TESTING_CONSOLE_RIG_H_
#define CONSOLE_TESTING_CONSOLE_RIG_H_

#include <string>
#include <vector>

#include "console/console.h"
#include "pc/machine.h"
#include "pc/testing/faulty_file_system.h"
#include "pc/testing/headless.h"
#include "pc/testing/mem_file_system.h"
#include "pc/testing/screen_rows.h"

namespace console::testing {

// A headless machine with in-memory files behind a fault injector, and a
// Console on it, for tests of code that talks through the console:
//
//   console::testing::ConsoleRig rig;
//   rig.keys.Type("yes").Key(pc::key::kEnter);
//   rig.files.Put("A.SPC", "300 ; ...\r\n");
//   rig.faults.LimitSpace(10);
//   ... run the code under test with rig.con ...
//   EXPECT_EQ(rig.Row(0), "...");
//
// When the key script is used up and the code waits for a key, pc::PowerOff
// is thrown; wrap such runs in pc::RunProgram(rig.machine, ...).
struct ConsoleRig {
  explicit ConsoleRig(pc::MachineConfig config = {})
      : machine(config, keys, faults), con(machine) {}

  // Row r of the screen, from 0 at the top (pc::testing::ScreenRow).
  std::string Row(int r) const { return pc::testing::ScreenRow(machine, r); }
  // Every row of the screen, as Row gives them.
  std::vector<std::string> Screen() const {
    return pc::testing::ScreenRows(machine);
  }

  pc::HeadlessFrontEnd keys;
  pc::MemFileSystem files;
  pc::FaultyFileSystem faults{files};
  pc::Machine machine;
  Console con;
};

}  // namespace console::testing

#endif  // CONSOLE_TESTING_CONSOLE_RIG_H_
