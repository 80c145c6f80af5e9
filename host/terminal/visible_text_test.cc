#include "host/terminal/visible_text.h"

#include <gtest/gtest.h>

#include <string>

namespace pc {
namespace {

TEST(VisibleTextTest, ControlCharactersShownLayoutAndTextKept) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"Program has been updated.\n", "Program has been updated.\n"},
      {"\t\tPZTUNE [program-name]\r\n", "\t\tPZTUNE [program-name]\r\n"},
      {"name\x1b]0;owned\x07.EXE", "name^[]0;owned^G.EXE"},
      {"\x1b[2J", "^[[2J"},
      {std::string("a\0b", 3), "a^@b"},
      {"\x08\x0b\x0c\x1f\x7f", "^H^K^L^_^?"},
      // UTF-8 text passes unchanged, but C1 controls do not, whether in
      // UTF-8 or as raw bytes.
      {"Grüße ☺ \xf0\x9f\x98\x80", "Grüße ☺ \xf0\x9f\x98\x80"},
      {"\xc2\x9b"
       "2J \xc2\x80 \xc2\xa0",
       "M-^[2J M-^@ \xc2\xa0"},
      {"\x9b"
       "2J \x84 \xa9",
       "M-^[2J M-^D \xa9"},
      // In a broken sequence, each byte is treated on its own.
      {"\xe2\x98", "\xe2M-^X"},
      {"\xc0\x9b \xed\xa0\x80", "\xc0M-^[ \xed\xa0M-^@"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VisibleControls(c.in), c.out) << c.in;
  }
}

}  // namespace
}  // namespace pc
