#ifndef SETUP_TESTING_COMMANDS_H_
#define SETUP_TESTING_COMMANDS_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/run.h"
#include "setup/command_line.h"
#include "setup/testing/setup_rig.h"

namespace setup::testing {

// The outcome of one command line of setup.
struct Outcome {
  int status;
  std::string out;  // What this run wrote on standard output.
  std::string err;  // What this run wrote on standard error.
};

// Runs setup with args (started as termsetup) on the machine of the rig,
// to its end. The commands on files never wait for a key.
inline Outcome RunCommand(SetupRig& rig, const std::vector<std::string>& args) {
  const size_t out = rig.keys.out().size();
  const size_t err = rig.keys.err().size();
  pc::RunResult run = pc::RunProgram(rig.machine, [&](pc::Machine& m) {
    return RunSetupCommand(m, args, "termsetup");
  });
  EXPECT_TRUE(run.completed) << run.reason;
  return {run.status, rig.keys.out().substr(out), rig.keys.err().substr(err)};
}

// Returns the lines of text, each of which ends with "\n".
inline std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos;
       start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "the last line has no line end";
  return lines;
}

}  // namespace setup::testing

#endif  // SETUP_TESTING_COMMANDS_H_
