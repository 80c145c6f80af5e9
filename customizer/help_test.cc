#include "customizer/help.h"

#include <gtest/gtest.h>

#include <string>

#include "customizer/screens.h"
#include "panel/testing/panel_rig.h"
#include "pc/keys.h"

namespace customizer {
namespace {

namespace key = pc::key;
using panel::testing::config;
using panel::testing::TestPc;

// Runs show_help. Returns false when it was still waiting for a key when the
// script ended.
bool show_help(TestPc& pc, Screens& screens) {
  pc::RunResult run = pc::RunProgram(pc.machine, [&](pc::Machine&) {
    show_help(pc.panel, pc.video, screens);
    return 0;
  });
  return run.completed;
}

std::string enter_key(const PanelTable& page) {
  return std::string(
      reinterpret_cast<const char*>(page[page.count() - 1].text) + 7, 3);
}

TEST(ShowHelpTest, CursorIsHiddenWhileThePagesAreUp) {
  for (uint8_t mode : {3, 7}) {
    TestPc pc(config(mode));
    Screens screens;
    pc.keys.Key(key::kEnter);
    EXPECT_FALSE(show_help(pc, screens));  // waiting on page 2
    EXPECT_EQ(pc.machine.video().cursor_shape(), 0x2000);
    EXPECT_EQ(pc.row(0), std::string(36, ' ') + "- 2 -");

    pc.keys.Key(key::kEnter).Key(key::kEnter);
    EXPECT_TRUE(show_help(pc, screens));
    EXPECT_EQ(pc.machine.video().cursor_shape(), mode == 7 ? 0x0B0C : 0x0607);
    EXPECT_EQ(enter_key(screens.help_page_1), "\xC4\xC4\xD9");
  }
}

TEST(ShowHelpTest, Class3DrawsTheEnterKeyPlainlyAndLeavesTheCursor) {
  TestPc pc(config(8, 0xE0));
  Screens screens;
  pc.video.set_cursor_shape(0x0102);
  pc.keys.Key(key::kEnter).Key(key::kEnter);
  EXPECT_TRUE(show_help(pc, screens));
  EXPECT_EQ(pc.machine.video().cursor_shape(), 0x0102);
  EXPECT_EQ(enter_key(screens.help_page_1), "--'");
  EXPECT_EQ(enter_key(screens.help_page_2), "--'");
  // A second time changes nothing more.
  pc.keys.Key(key::kEnter);
  EXPECT_FALSE(show_help(pc, screens));
  EXPECT_EQ(pc.row(24), "  Press <--' to return");
  EXPECT_EQ(enter_key(screens.help_page_1), "--'");
}

TEST(ShowHelpTest, WhichKeysTurnThePages) {
  struct Case {
    const char* name;
    std::vector<uint16_t> keys;
    int page;  // the page that is still waiting, or 0 after help ended
  };
  const Case cases[] = {
      {"letters and Esc do nothing",
       {key::ForChar('a'), key::kEsc, key::ForChar('Q')},
       1},
      {"Enter leads to page 2", {key::ForChar('x'), key::kEnter}, 2},
      {"F1 leads to page 2", {key::F(1)}, 2},
      {"a cursor key leads to page 2", {key::kDown}, 2},
      {"Enter on page 2 returns", {key::kEnter, key::kEsc, key::kEnter}, 0},
      {"F10 on page 2 returns", {key::F(1), key::F(10)}, 0},
  };
  for (const Case& c : cases) {
    TestPc pc;
    Screens screens;
    pc.keys.Keys(c.keys);
    bool back = show_help(pc, screens);
    EXPECT_EQ(back, c.page == 0) << c.name;
    if (c.page != 0) {
      EXPECT_EQ(pc.row(0),
                std::string(36, ' ') + "- " + std::to_string(c.page) + " -")
          << c.name;
    }
    EXPECT_EQ(pc.machine.beeps(), 0) << c.name;
  }
}

}  // namespace
}  // namespace customizer
