#ifndef CONSOLE_TESTING_CONSOLE_RIG_H_
#define CONSOLE_TESTING_CONSOLE_RIG_H_

#include <string>
#include <vector>

#include "console/console.h"
#include "pc/faulty_file_system.h"
#include "pc/headless.h"
#include "pc/machine.h"
#include "pc/mem_file_system.h"

namespace console::testing {

// A headless machine with in-memory files behind a fault injector, and a
// Console on it, for tests of code that talks through the console:
//
//   console::testing::ConsoleRig rig;
//   rig.keys.Type("yes").Key(pc::key::kEnter);
//   rig.files.Put("A.SPC", "300 ; ...\r\n");
//   rig.faults.LimitSpace(10);
//   ... run the code under test with rig.con ...
//   EXPECT_EQ(rig.Row(1), "...");
//
// When the key script is used up and the code waits for a key, pc::PowerOff
// is thrown; wrap such runs in pc::RunProgram(rig.machine, ...).
struct ConsoleRig {
  explicit ConsoleRig(pc::MachineConfig config = {})
      : machine(config, keys, faults), con(machine) {}

  // Row r of the screen (1-based, as setup counts), blanks at the right
  // removed.
  std::string Row(int r) const {
    std::string text = machine.RowText(r - 1);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  // Every row of the screen, as Row gives them.
  std::vector<std::string> Screen() const {
    std::vector<std::string> rows;
    for (int r = 1; r <= machine.video().rows(); ++r) rows.push_back(Row(r));
    return rows;
  }

  pc::HeadlessFrontEnd keys;
  pc::MemFileSystem files;
  pc::FaultyFileSystem faults{files};
  pc::Machine machine;
  Console con;
};

}  // namespace console::testing

#endif  // CONSOLE_TESTING_CONSOLE_RIG_H_
