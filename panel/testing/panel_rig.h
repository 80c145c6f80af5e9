/*
 * Tests of panels build on two pieces: a complete emulated machine with a panel wired to it, and a
 * builder for the field arrays that show_panel takes. Constructing the machine already performs
 * the start-up reading and the mode selection. The builder hands out raw pointers into text that
 * it owns, so it must outlive the panel call that uses them.
 */
#ifndef PANEL_TESTING_PANEL_RIG_H_
#define PANEL_TESTING_PANEL_RIG_H_

// Test helpers: an emulated PC with scripted keys, and field tables that
// own their text buffers.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "panel/panel.h"
#include "panel/panel_field.h"
#include "panel/video_services.h"
#include "pc/machine.h"
#include "pc/run.h"
#include "pc/testing/headless.h"
#include "pc/testing/mem_file_system.h"
#include "pc/testing/screen_rows.h"

namespace panel::testing {

struct TestPc {
  explicit TestPc(pc::MachineConfig config = {})
      : machine(config, keys, files), video(machine), panel(video) {
    // The reading comes first because select_text_mode decides from the recorded mode and machine
    // class.
    video.read_video_state();
    video.select_text_mode();
  }

  // Runs show_panel. Returns nullopt when it asked for more keys than the
  // script had.
  std::optional<uint16_t> show(uint16_t options, PanelField* fields,
                               int count) {
    uint16_t result = 0;
    pc::RunResult run = pc::RunProgram(machine, [&](pc::Machine&) {
      result = panel.show_panel(options, static_cast<uint16_t>(count), fields);
      return 0;
    });
    if (!run.completed) return std::nullopt;
    return result;
  }

  // Row r of the screen, from 0 at the top (pc::testing::ScreenRow).
  std::string row(int r) const { return pc::testing::ScreenRow(machine, r); }

  // Members are constructed in this order, and each later one is built from earlier ones: machine
  // from keys and files, video from machine, panel from video.
  pc::HeadlessFrontEnd keys;
  pc::MemFileSystem files;
  pc::Machine machine;
  VideoServices video;
  Panel panel;
};

class FieldTable {
 public:
  FieldTable() = default;
  // A copied PanelField would still point into the buffers of the table it came from.
  FieldTable(const FieldTable&) = delete;
  FieldTable& operator=(const FieldTable&) = delete;

  FieldTable& static_field(int row, int col, std::string_view text,
                           uint8_t attr = PA_NORMAL, uint8_t flags = 0) {
    return add(static_cast<uint8_t>(flags | PF_STATIC), attr, row, col, text);
  }
  FieldTable& input_field(int row, int col, std::string_view text,
                          uint8_t flags = 0, uint8_t attr = PA_NORMAL) {
    return add(flags, attr, row, col, text);
  }

  // Adding another field may reallocate fields_, so take this pointer after the last one is added.
  PanelField* data() { return fields_.data(); }
  int count() const { return static_cast<int>(fields_.size()); }
  PanelField& operator[](int i) { return fields_[i]; }
  std::string text(int i) const {
    const PanelField& f = fields_[i];
    return std::string(reinterpret_cast<const char*>(f.text), f.length());
  }

 private:
  FieldTable& add(uint8_t flags, uint8_t attr, int row, int col,
                  std::string_view text) {
    // The text is copied, so the caller's view need only last for this call. The buffer holds
    // exactly text.size() bytes, with no terminator.
    buffers_.emplace_back(text.begin(), text.end());
    PanelField f;
    f.flags = flags;
    f.attr = attr;
    f.row = static_cast<uint8_t>(row);
    f.col = static_cast<uint8_t>(col);
    f.len = static_cast<uint16_t>(text.size());
    f.text = buffers_.back().data();
    fields_.push_back(f);
    return *this;
  }

  std::vector<PanelField> fields_;
  std::deque<std::vector<uint8_t>> buffers_;  // A deque never moves elements.
};

inline pc::MachineConfig config(uint8_t start_mode, uint8_t model = 0xFC) {
  pc::MachineConfig c;
  c.start_mode = start_mode;
  c.model_byte = model;
  return c;
}

}  // namespace panel::testing

#endif  // PANEL_TESTING_PANEL_RIG_H_
