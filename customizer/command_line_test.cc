// Tests of pztune's command line: the options, the program name and "--".
#include "customizer/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace customizer {
namespace {

TEST(CommandLineTest, DoubleDashEndsTheOptions) {
  struct Case {
    std::vector<std::string> args;
    Action action;
    std::string name;
    std::vector<std::string> entries;
  };
  const Case cases[] = {
      {{}, Action::EDIT, "PZ.EXE", {}},
      {{"--"}, Action::EDIT, "PZ.EXE", {}},
      {{"--", "-x"}, Action::EDIT, "-x", {}},
      {{"--", "?x"}, Action::EDIT, "?x", {}},
      {{"--", "--help"}, Action::EDIT, "--help", {}},
      {{"--show", "--", "-x"}, Action::SHOW, "-x", {}},
      {{"--show", "--"}, Action::SHOW, "PZ.EXE", {}},
      {{"--show", "--", "?"}, Action::SHOW, "?", {}},
      {{"--show", "?"}, Action::USAGE, "", {}},
      {{"--set", "Help=F1", "--", "a=b.exe"},
       Action::SET,
       "a=b.exe",
       {"Help=F1"}},
      {{"--set", "Help=F1", "Top=F2", "--", "-x"},
       Action::SET,
       "-x",
       {"Help=F1", "Top=F2"}},
      {{"--set", "Help=F1", "--"}, Action::SET, "PZ.EXE", {"Help=F1"}},
      {{"--set", "Help=F1", "--", "?"}, Action::SET, "?", {"Help=F1"}},
      {{"--set", "--", "X.EXE"}, Action::NO_ENTRIES, "", {}},
      {{"--set", "Help=F1", "X.EXE"}, Action::SET, "X.EXE", {"Help=F1"}},
      {{"--set", "Help=F1", "?"}, Action::USAGE, "", {}},
      {{"--set", "Help=F1"}, Action::SET, "PZ.EXE", {"Help=F1"}},
  };
  for (const Case& c : cases) {
    const CommandLine line = parse_command_line(c.args);
    const std::string what = ::testing::PrintToString(c.args);
    EXPECT_EQ(line.action, c.action) << what;
    EXPECT_EQ(line.program_name, c.name) << what;
    EXPECT_EQ(line.entries, c.entries) << what;
  }
}

}  // namespace
}  // namespace customizer
