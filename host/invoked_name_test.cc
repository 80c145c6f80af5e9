/*
 * Runs InvokedName over a table of paths that share one fallback.
 */
#include "host/invoked_name.h"

#include <gtest/gtest.h>

namespace pc {
namespace {

TEST(InvokedNameTest, BaseNameOrFallback) {
  struct Case {
    const char* argv0;
    const char* name;
  };
  const Case cases[] = {
      {"pztune", "pztune"},  {"/usr/bin/dos-pztune", "dos-pztune"},
      {"./-x", "-x"},        {"build//setup", "setup"},
      {"", "fallback"},      {"dir/", "fallback"},
      {nullptr, "fallback"},
  };
  for (const Case& c : cases) {
    // Streaming a null const char* is undefined behaviour, so the null case gets a label of its
    // own.
    EXPECT_EQ(InvokedName(c.argv0, "fallback"), c.name)
        << (c.argv0 != nullptr ? c.argv0 : "(null)");
  }
}

}  // namespace
}  // namespace pc
