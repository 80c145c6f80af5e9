#include "panel/video_services.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "panel/testing/panel_rig.h"

namespace panel {
namespace {

using testing::TestPc;

TEST(MachineClassTest, FromModelByte) {
  struct Case {
    uint8_t model;
    uint8_t machine_class;
  };
  for (Case c : {Case{0xE0, 3}, Case{0xE1, 3}, Case{0x3A, 3}, Case{0xFD, 1},
                 Case{0xFC, 2}, Case{0xFF, 0}, Case{0xFE, 0}, Case{0x00, 0}}) {
    EXPECT_EQ(machine_class_of(c.model), c.machine_class) << int(c.model);
  }
}

// The state after the program's start-up steps: a reading of the state,
// then the selection of the text mode, which reads the state again when it
// changes the mode.
struct StartCase {
  std::string name;
  pc::MachineConfig config;
  uint8_t mode;  // in force afterwards
  uint8_t rows;
  uint8_t flags;
  pc::FarPtr screen;
  uint16_t cursor;
  AttributeTable attributes;
  uint8_t machine_class;
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

pc::MachineConfig make(uint8_t mode, uint8_t model = 0xFC,
                       uint8_t adapter_rows = 0, bool inactive = false,
                       bool shadow = false) {
  pc::MachineConfig c;
  c.start_mode = mode;
  c.model_byte = model;
  c.adapter_rows = adapter_rows;
  c.adapter_inactive = inactive;
  c.shadow_host = shadow;
  return c;
}

constexpr pc::FarPtr COLOUR_SCREEN{0, 0xB800};
constexpr pc::FarPtr MONO_SCREEN{0, 0xB000};
constexpr pc::FarPtr CLASS3_SCREEN{0, 0xE000};
constexpr pc::FarPtr SHADOW_SCREEN{0, 0x7000};

class StartUpTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartUpTest, ReadsStateAndForcesTextMode) {
  const StartCase& c = GetParam();
  TestPc pc(c.config);  // reads the state and selects the text mode
  const VideoState& s = pc.video.state();
  EXPECT_EQ(s.mode, c.mode);
  EXPECT_EQ(pc.machine.video().mode(), c.mode);
  EXPECT_EQ(s.columns, 80);
  EXPECT_EQ(s.rows, c.rows);
  EXPECT_EQ(s.video_flags, c.flags);
  EXPECT_EQ(s.screen.segment, c.screen.segment);
  EXPECT_EQ(s.screen.offset, c.screen.offset);
  EXPECT_EQ(s.cursor_shape, c.cursor);
  EXPECT_EQ(s.attributes, c.attributes);
  EXPECT_EQ(s.machine_class, c.machine_class);
  EXPECT_TRUE(pc.machine.interrupts_enabled());
}

INSTANTIATE_TEST_SUITE_P(
    Machines, StartUpTest,
    ::testing::Values(
        StartCase{"Mode0", make(0), 2, 25, VF_SNOW, COLOUR_SCREEN, 0x0607,
                  MONOCHROME_ATTRIBUTES, 2},
        // Modes 1 and 4 are read as colour first; mode 2 keeps that table.
        StartCase{"Mode1", make(1), 2, 25, VF_SNOW, COLOUR_SCREEN, 0x0607,
                  COLOUR_ATTRIBUTES, 2},
        StartCase{"Mode3", make(3), 3, 25, VF_SNOW | VF_COLOUR, COLOUR_SCREEN,
                  0x0607, COLOUR_ATTRIBUTES, 2},
        StartCase{"Mode4", make(4, 0xFD), 2, 25, VF_SNOW, COLOUR_SCREEN, 0x0607,
                  COLOUR_ATTRIBUTES, 1},
        StartCase{"Mode6", make(6, 0xFF), 2, 25, VF_SNOW, COLOUR_SCREEN, 0x0607,
                  MONOCHROME_ATTRIBUTES, 0},
        StartCase{"Mode7", make(7), 7, 25, 0, MONO_SCREEN, 0x0B0C,
                  MONOCHROME_ATTRIBUTES, 2},
        StartCase{"Class3E0", make(3, 0xE0), 8, 25, 0, CLASS3_SCREEN, 0x1A1B,
                  CLASS3_ATTRIBUTES, 3},
        StartCase{"Class3E1Mode7", make(7, 0xE1), 8, 25, 0, CLASS3_SCREEN,
                  0x1A1B, CLASS3_ATTRIBUTES, 3},
        StartCase{"Class3InMode8", make(8, 0x3A), 8, 25, 0, CLASS3_SCREEN,
                  0x1A1B, CLASS3_ATTRIBUTES, 3},
        // A class-3 machine is never asked about an adapter or a host.
        StartCase{"Class3WithAdapterAndHost", make(8, 0x3A, 43, false, true), 8,
                  25, 0, CLASS3_SCREEN, 0x1A1B, CLASS3_ATTRIBUTES, 3},
        StartCase{"Chromabox43", make(3, 0xFC, 43), 3, 43,
                  VF_CHROMABOX | VF_COLOUR, COLOUR_SCREEN, 0x0607,
                  COLOUR_ATTRIBUTES, 2},
        StartCase{"Chromabox43Mode7", make(7, 0xFC, 43), 7, 43, VF_CHROMABOX,
                  MONO_SCREEN, 0x0B0C, MONOCHROME_ATTRIBUTES, 2},
        StartCase{"ChromaboxNotActive", make(3, 0xFC, 43, true), 3, 25,
                  VF_SNOW | VF_COLOUR, COLOUR_SCREEN, 0x0607, COLOUR_ATTRIBUTES,
                  2},
        StartCase{"ChromaboxRowsOutOfRange", make(3, 0xFC, 24), 3, 25,
                  VF_CHROMABOX | VF_COLOUR, COLOUR_SCREEN, 0x0607,
                  COLOUR_ATTRIBUTES, 2},
        StartCase{"ShadowHostMode3", make(3, 0xFC, 0, false, true), 3, 25,
                  VF_SHADOW | VF_COLOUR, SHADOW_SCREEN, 0x0607,
                  COLOUR_ATTRIBUTES, 2},
        StartCase{"ShadowHostMode7", make(7, 0xFC, 0, false, true), 7, 25,
                  VF_SHADOW, SHADOW_SCREEN, 0x0B0C, MONOCHROME_ATTRIBUTES, 2},
        // After the mode change, the host's own address comes back
        // unchanged, so the rest of the run uses no shadow buffer.
        StartCase{"ShadowHostMode0", make(0, 0xFC, 0, false, true), 2, 25,
                  VF_SNOW, COLOUR_SCREEN, 0x0607, MONOCHROME_ATTRIBUTES, 2},
        StartCase{"ShadowHostMode4", make(4, 0xFC, 0, false, true), 2, 25,
                  VF_SNOW, COLOUR_SCREEN, 0x0607, COLOUR_ATTRIBUTES, 2}),
    [](const ::testing::TestParamInfo<StartCase>& info) {
      return info.param.name;
    });

TEST(VideoStateTest, FirstReadingUnderShadowHostTakesItsBuffer) {
  pc::HeadlessFrontEnd keys;
  pc::MemFileSystem files;
  pc::Machine machine(make(0, 0xFC, 0, false, true), keys, files);
  VideoServices video(machine);
  EXPECT_EQ(video.state().mode, 0xFF);
  EXPECT_EQ(video.state().attributes, MONOCHROME_ATTRIBUTES);
  const VideoState& s = video.read_video_state();
  EXPECT_EQ(s.mode, 0);
  EXPECT_EQ(s.columns, 40);
  EXPECT_EQ(s.video_flags, VF_SHADOW);
  EXPECT_EQ(s.screen, (pc::FarPtr{0, 0x7000}));
}

TEST(VideoStateTest, ColourTableStaysThroughMonochromeModes) {
  TestPc pc(make(3));
  pc.video.set_video_mode(7);
  const VideoState& s = pc.video.read_video_state();
  EXPECT_EQ(s.mode, 7);
  EXPECT_EQ(s.screen.segment, 0xB000);
  EXPECT_EQ(s.video_flags, 0);
  EXPECT_EQ(s.cursor_shape, 0x0B0C);
  EXPECT_EQ(s.attributes, COLOUR_ATTRIBUTES);
}

TEST(VideoStateTest, CursorAndModeCallsReachTheBios) {
  TestPc pc(make(3));
  pc.video.set_cursor_position(12, 34, 0);
  pc.video.set_cursor_shape(HIDDEN_CURSOR);
  EXPECT_EQ(pc.machine.video().cursor_row(), 12);
  EXPECT_EQ(pc.machine.video().cursor_col(), 34);
  EXPECT_EQ(pc.machine.video().cursor_shape(), HIDDEN_CURSOR);
  pc.video.set_video_mode(7);
  EXPECT_EQ(pc.video.current_mode(), 7);
  EXPECT_EQ(pc.video.state().mode, 3);  // until the state is read again
}

}  // namespace
}  // namespace panel
