#include "host/terminal/stream_look.h"

#include <gtest/gtest.h>

#include <string>

#include "host/terminal/terminal_description.h"

namespace pc {
namespace {

TEST(StreamLookTest, TheScreensLookWithTheDescriptionsStrings) {
  struct Case {
    const char* term;
    uint8_t attribute;
    uint8_t mode;
    std::string text;
    std::string shown;
    const char* colorterm = nullptr;
    const char* palette = nullptr;
  };
  const std::string xterm_normal = "\x1b(B\x1b[m";
  const std::string linux_normal = "\x1b[m\x0f";
  const Case cases[] = {
      // Bright white on blue. With 256 colours, these are the colours
      // nearest the PC's, and in direct colour the PC's own. In the
      // terminal's palette, the foreground is colour 15 where there are 16
      // colours, and bold 7 otherwise.
      {"xterm-256color", 0x1F, 3, " Text ",
       xterm_normal + "\x1b[38;5;231m\x1b[48;5;19m Text " + xterm_normal},
      {"xterm-256color", 0x1F, 3, " Text ",
       xterm_normal + "\x1b[38;2;255;255;255m\x1b[48;2;0;0;170m Text " +
           xterm_normal,
       "truecolor"},
      {"xterm-256color", 0x1F, 3, " Text ",
       xterm_normal + "\x1b[97m\x1b[44m Text " + xterm_normal, "truecolor",
       "terminal"},
      {"xterm", 0x1F, 3, " Text ",
       xterm_normal + "\x1b[1m\x1b[37m\x1b[44m Text " + xterm_normal},
      {"xterm-256color", 0x8E, 3, "x",
       xterm_normal + "\x1b[5m\x1b[38;5;227m\x1b[48;5;16mx" + xterm_normal},
      // The PC's full block in its UTF-8 form.
      {"xterm-256color", 0x04, 3, "\xDB\xDB",
       xterm_normal + "\x1b[38;5;124m\x1b[48;5;16m\u2588\u2588" + xterm_normal},
      // Monochrome renditions in mode 7, and on a terminal without colours
      // (with its padding marks left out).
      {"linux", 0x70, 7, "ab", linux_normal + "\x1b[7mab" + linux_normal},
      {"linux", 0x00, 7, "ab", linux_normal + "  " + linux_normal},
      {"vt100", 0x01, 3, "ab", "\x1b[m\x0f\x1b[4mab\x1b[m\x0f"},
      {"vt100", 0x0F, 3, "ab", "\x1b[m\x0f\x1b[1mab\x1b[m\x0f"},
      // Control codes become glyphs too, so no sequence is sent except the
      // look's own.
      {"xterm-256color", 0x07, 3, "\x1b\x07",
       xterm_normal + "\x1b[38;5;248m\x1b[48;5;16m\u2190\u2022" + xterm_normal},
      // Without a description, only the glyphs are sent.
      {"no-such-terminal", 0x1F, 3, "a\xDB", "a\u2588"},
  };
  for (const Case& c : cases) {
    TerminalEnvironment environment;
    environment.type = c.term;
    if (c.colorterm != nullptr) environment.colorterm = c.colorterm;
    if (c.palette != nullptr) environment.palette = c.palette;
    TerminalDescription description(environment);
    EXPECT_EQ(TextInLook(c.text, c.attribute, c.mode, description), c.shown)
        << c.term << " " << int(c.attribute);
  }
}

}  // namespace
}  // namespace pc
