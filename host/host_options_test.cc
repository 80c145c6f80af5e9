/*
 * Compares the option matcher and the three text builders with exact results, so a change of
 * wording or line breaks fails here.
 */
#include "host/host_options.h"

#include <gtest/gtest.h>

#include <string>

#include "dosutils/version.h"

namespace pc {
namespace {

TEST(HostOptionsTest, TheTwoOptionsInTheirLongAndShortForms) {
  EXPECT_EQ(StandardOptionOf("--help"), StandardOption::kHelp);
  EXPECT_EQ(StandardOptionOf("-h"), StandardOption::kHelp);
  EXPECT_EQ(StandardOptionOf("--version"), StandardOption::kVersion);
  EXPECT_EQ(StandardOptionOf("-V"), StandardOption::kVersion);
  // Near misses: an empty argument, bare dashes, a prefix, the wrong case and a longer word.
  for (const char* other : {"", "-", "--", "--he", "-H", "-v", "--helpx"}) {
    EXPECT_EQ(StandardOptionOf(other), StandardOption::kNone) << other;
  }
}

TEST(HostOptionsTest, TheTextsInTheirForms) {
  // The line feed that opens the description makes the first blank line; HelpText adds the one
  // before the bug address.
  EXPECT_EQ(HelpText("prog [FILE]\n", "\nDoes things.\n"),
            std::string("Usage: prog [FILE]\n\nDoes things.\n\n") +
                "Report bugs to: " + dosutils::kBugReportAddress + "\n");
  // The project's name is spelled out here, so changing kProjectName fails this check.
  EXPECT_EQ(VersionText("dos-prog"), std::string("dos-prog (dosutils) ") +
                                         dosutils::kVersion + "\n" +
                                         dosutils::kVersionNotice);
  EXPECT_EQ(RefusalText("prog", "unknown option '-x'"),
            "prog: unknown option '-x'\n"
            "Try 'prog --help' for more information.\n");
}

}  // namespace
}  // namespace pc
