#ifndef CUSTOMIZER_TESTING_PZTUNE_RIG_H_
#define CUSTOMIZER_TESTING_PZTUNE_RIG_H_

// Test helpers. ProgramRun runs the customizer on the emulated PC with
// scripted keys and with files in memory, in which faults can be planted;
// line builds a screen row from texts at 1-based columns.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "customizer/pztune.h"
#include "customizer/sample_viewer.h"
#include "pc/machine.h"
#include "pc/run.h"
#include "pc/testing/faulty_file_system.h"
#include "pc/testing/headless.h"
#include "pc/testing/mem_file_system.h"
#include "pc/testing/screen_rows.h"

namespace customizer::testing {

inline pc::MachineConfig machine_of(uint8_t model, uint8_t mode) {
  pc::MachineConfig c;
  c.model_byte = model;
  c.start_mode = mode;
  return c;
}

struct ProgramRun {
  explicit ProgramRun(pc::MachineConfig config = {})
      : machine(config, keys, faults) {}

  // Stores the sample viewer file, or another viewer image, under name and
  // returns its bytes.
  std::vector<uint8_t> put_sample(const std::string& name = "PZ.EXE",
                                  const SampleViewer& viewer = SampleViewer{}) {
    std::vector<uint8_t> image = make_viewer_image(viewer);
    files.Put(name, image);
    return image;
  }

  // Resets the machine to config and clears the keys, the files and the
  // faults, so that the run starts as a new ProgramRun of config would.
  void reset(pc::MachineConfig config = {}) {
    machine.Reset(config);
    keys = pc::HeadlessFrontEnd{};
    files = pc::MemFileSystem{};
    faults.Reset();
  }

  pc::RunResult run(const std::vector<std::string>& args,
                    std::string_view invoked_as = "pztune") {
    return pc::RunProgram(machine, [&](pc::Machine& m) {
      return run_pztune(m, args, invoked_as);
    });
  }

  // Row r of the screen, from 0 at the top (pc::testing::ScreenRow).
  std::string row(int r) const { return pc::testing::ScreenRow(machine, r); }
  std::pair<int, int> cursor() const {
    return {machine.video().cursor_row(), machine.video().cursor_col()};
  }

  pc::HeadlessFrontEnd keys;
  pc::MemFileSystem files;
  pc::FaultyFileSystem faults{files};
  pc::Machine machine;
};

// Returns a screen row with each text at its 1-based column and with the
// trailing blanks cut off.
inline std::string line(const std::vector<std::pair<int, std::string>>& parts) {
  std::string row;
  for (const auto& [col, text] : parts) {
    if (row.size() < static_cast<size_t>(col - 1)) row.resize(col - 1, ' ');
    row.replace(col - 1, text.size(), text);
  }
  return row.substr(0, row.find_last_not_of(' ') + 1);
}

}  // namespace customizer::testing

#endif  // CUSTOMIZER_TESTING_PZTUNE_RIG_H_
