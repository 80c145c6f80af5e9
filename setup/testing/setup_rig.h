#ifndef SETUP_TESTING_SETUP_RIG_H_
#define SETUP_TESTING_SETUP_RIG_H_

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "pc/keys.h"
#include "pc/machine.h"
#include "pc/run.h"
#include "pc/testing/faulty_file_system.h"
#include "pc/testing/headless.h"
#include "pc/testing/mem_file_system.h"
#include "pc/testing/screen_rows.h"
#include "setup/edit_flow.h"
#include "setup/setup_program.h"
#include "setup/setup_state.h"
#include "setup/spec_files.h"

namespace setup::testing {

// The value lines of a file saved with every default accepted.
inline const std::vector<std::string> kDefaultLines = {
    "300 ; Line Speed (Baud Rate) to be used?",
    "N ; Block Mode? (Y=Block N=Character)",
    "Y ; Half-Duplex? (Y=Half-Duplex N=Full-Duplex)",
    "2 ; Parity? (1=Odd 2=Even 3=Mark 4=Space)",
    "1 ; Stop Bits? (1 or 2)",
    "Y ; Automatic New Line? (Y=Yes N=No)",
    "N ; Automatic Line Feed? (Y=Yes N=No)",
    "Y ; Carriage Return? (Y=CR N=CR-LF)",
    "Y ; Null Suppress? (Y=Yes N=No)",
    "2 ; Character Sent at End of Message? (1=ETX 2=CR 3=EOT 4=XOFF)",
    "Y ; Scrolling? (Y=Yes N=No)",
    "0 ; Prompt Character from Host? (0=none)",
    "N ; START/STOP (XON/XOFF) enabled? (Y=Yes N=No)",
    "N ; Would you like to change any of the above entries?",
    "N ; Do you wish to modify any key definitions? (Y=Yes N=No)",
    "NUL ; To save specification values enter filename",
};

// Returns the lines joined, each ended with CR LF.
inline std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Returns the default lines with some of them replaced, by line number.
inline std::string LinesWith(const std::map<int, std::string>& changed) {
  std::vector<std::string> lines = kDefaultLines;
  for (const auto& [line, text] : changed) lines[line - 1] = text;
  return Join(lines);
}

// Returns the first count default lines.
inline std::string FirstLines(int count) {
  return Join(std::vector<std::string>(kDefaultLines.begin(),
                                       kDefaultLines.begin() + count));
}

// Returns the whole file that Create writes when every default is accepted:
// the value lines, the two empty lines of the key section, and the
// end-of-file byte.
inline std::string DefaultFile() {
  return Join(kDefaultLines) + "\r\n\r\n\x1a";
}

// The headless front end, which also notes what the Ctrl-Break vector was
// while the program ran: at every wait for a key, and while each teletype
// character was written.
class BreakWatchingFrontEnd : public pc::HeadlessFrontEnd {
 public:
  void WaitForKey(pc::Machine& machine) override {
    ++waits;
    if (!machine.BreakVectorIsDefault()) ++waitsWithHandler;
    pc::HeadlessFrontEnd::WaitForKey(machine);
  }
  void Teletype(pc::Machine& machine, uint8_t c) override {
    if (machine.BreakVectorIsDefault()) {
      writtenWithDefaultBreak.push_back(static_cast<char>(c));
    }
    pc::HeadlessFrontEnd::Teletype(machine, c);
  }

  int waits = 0;
  int waitsWithHandler = 0;
  std::string writtenWithDefaultBreak;
};

// A test rig with a headless machine and in-memory files behind a fault
// injector, for runs of the whole program and of its parts:
//
//   SetupRig rig;
//   rig.Answer({"3", "", ...});        // lines typed, each with Enter
//   pc::RunResult run = rig.RunProgram();
//   EXPECT_EQ(rig.files.GetText("A.SPC"), "...");
//
// The parts (state, specification files, edit flow) are made on first use,
// on a console of their own, for tests of single operations with
// Run(body).
struct SetupRig {
  SetupRig() : machine({}, keys, faults) {}

  // Types each line, followed by Enter.
  SetupRig& Answer(std::initializer_list<std::string> lines) {
    for (const std::string& line : lines) {
      keys.Type(line).Key(pc::key::kEnter);
    }
    return *this;
  }
  SetupRig& Answer(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
      keys.Type(line).Key(pc::key::kEnter);
    }
    return *this;
  }

  // Resets the machine and puts the rig back in the state of a new
  // SetupRig: no keys, no files, no faults, and parts that are made anew on
  // their next use.
  void Reset() {
    parts_.reset();
    machine.Reset();
    keys = BreakWatchingFrontEnd{};
    files = pc::MemFileSystem{};
    faults.Reset();
  }

  // Runs the whole program until it ends or the key script is used up.
  pc::RunResult RunProgram() { return pc::RunProgram(machine, RunSetup); }
  // Runs body on the parts until it returns or the key script is used up.
  pc::RunResult Run(const std::function<void()>& body) {
    Parts();
    return pc::RunProgram(machine, [&](pc::Machine&) {
      body();
      return 0;
    });
  }

  // Row r of the screen, from 0 at the top (pc::testing::ScreenRow).
  std::string Row(int r) const { return pc::testing::ScreenRow(machine, r); }
  // Every row of the screen, as Row gives them.
  std::vector<std::string> Screen() const {
    return pc::testing::ScreenRows(machine);
  }
  // Everything written to the console, with line ends as CR LF.
  const std::string& transcript() const { return keys.teletype(); }

  // The parts, on one console. They are made on first use.
  console::Console& con() { return Parts().con; }
  SetupState& state() { return Parts().state; }
  SpecFiles& filesOps() { return Parts().files; }
  EditFlow& edit() { return Parts().edit; }

  BreakWatchingFrontEnd keys;
  pc::MemFileSystem files;
  pc::FaultyFileSystem faults{files};
  pc::Machine machine;

 private:
  struct PartSet {
    explicit PartSet(pc::Machine& m)
        : con(m), state(con), files(state), edit(state, files) {}
    console::Console con;
    SetupState state;
    SpecFiles files;
    EditFlow edit;
  };
  PartSet& Parts() {
    if (!parts_) parts_ = std::make_unique<PartSet>(machine);
    return *parts_;
  }
  std::unique_ptr<PartSet> parts_;
};

}  // namespace setup::testing

#endif  // SETUP_TESTING_SETUP_RIG_H_
