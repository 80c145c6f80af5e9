#include "host/terminal/size_message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pc {
namespace {

TEST(SizeMessageTest, WrapsToTheWindow) {
  struct Case {
    int cols, lines;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {80,
       24,
       {"The terminal is 80x24; this program needs 80x25.",
        "Enlarge the window, or press Ctrl-C to quit."}},
      {30,
       10,
       {"The terminal is 30x10; this", "program needs 80x25.",
        "Enlarge the window, or press", "Ctrl-C to quit."}},
      // The window is too low for a line per sentence, so the sentences
      // form one paragraph.
      {20,
       5,
       {"The terminal is", "20x5; this program", "needs 80x25. Enlarge",
        "the window, or press", "Ctrl-C to quit."}},
      // Words longer than the width are cut.
      {6,
       30,
       {"The", "termin", "al is", "6x30;", "this", "progra", "m", "needs",
        "80x25.", "Enlarg", "e the", "window", ", or", "press", "Ctrl-C", "to",
        "quit."}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TooSmallLines(c.cols, c.lines, 80, 25), c.want)
        << c.cols << "x" << c.lines;
  }
}

}  // namespace
}  // namespace pc
