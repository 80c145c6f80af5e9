// Runs the panel input loop over PZTUNE's main form on any sequence of keys
// and checks that:
//   - no text buffer is written outside its len;
//   - the NUL after the characters of each input field is never touched;
//   - the static texts and the field records stay as they were;
//   - input ends exactly on the first ending key of the script. A last F10
//     is always added.
//
// The input is laid out as follows:
//   byte 0: The machine. Bits 0-1 select the model byte (FCh, FDh, E0h or
//           FFh), bits 2-4 the start mode, bit 5 a host with a shadow
//           buffer, and bits 6-7 the rows of the enhanced adapter (none,
//           25, 43 or 50).
//   byte 1: Options besides the form's own. Bit 0 is PO_ENTER_ENDS, bit 1
//           PO_ESC_ENDS, bit 2 PO_PASS_KEYS, bit 3 PO_QUIET and bit 4
//           PO_BIOS_WRITE. Bit 5 reads the keys through the DOS console
//           instead of the BIOS. Bit 6 turns insert mode on, and bit 7
//           turns Caps Lock on at the start.
//   byte 2: The input field (0..15) that gets PF_START; a larger value
//           selects none.
//   bytes 3-18: The six attribute bytes and the ten key numbers to load.
//   The rest are steps. F0h is Ins, F1h turns Caps Lock on and F2h turns it
//           off. A byte below F0h is the scan code of a key whose character
//           is the next byte. A byte above F2h takes the next two bytes as
//           a key word, scan code first.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "customizer/config_block.h"
#include "customizer/form.h"
#include "customizer/screens.h"
#include "panel/panel.h"
#include "panel/panel_field.h"
#include "panel/video_services.h"
#include "pc/keys.h"
#include "pc/machine.h"
#include "pc/run.h"
#include "pc/testing/headless.h"
#include "pc/testing/mem_file_system.h"

namespace {

using panel::PanelField;

[[noreturn]] void Fail(const char* what, int field = -1) {
  std::fprintf(stderr, "panel input: %s (field %d)\n", what, field);
  std::abort();
}

constexpr uint16_t kFormOptions = panel::PO_DRAW | panel::PO_CLEAR |
                                  panel::PO_CLEAR_AT_END | panel::PO_INPUT |
                                  panel::PO_BIOS_KEYS;
// The number of guard bytes on each side of a field's text. They must never
// change.
constexpr size_t kGuard = 16;
constexpr uint8_t kCanary = 0xA5;

// The form's fields, with each text in a buffer of its own between guard
// bytes. The text of an input field is followed by its NUL. The buffers are
// allocated once, and Load refills them for each input.
class GuardedTable {
 public:
  void Load(const customizer::PanelTable& form) {
    if (buffers_.empty()) {
      for (size_t i = 0; i < form.count(); ++i) {
        buffers_.emplace_back(2 * kGuard + form[i].length() + 1);
      }
      fields_.resize(form.count());
      original_.resize(form.count());
      initial_ = buffers_;
    }
    if (buffers_.size() != form.count()) Fail("the form has other fields");
    for (size_t i = 0; i < form.count(); ++i) {
      const PanelField& f = form[i];
      const size_t len = f.length();
      std::vector<uint8_t>& buffer = buffers_[i];
      if (buffer.size() != 2 * kGuard + len + 1) {
        Fail("a field has another length", static_cast<int>(i));
      }
      uint8_t* b = buffer.data();
      std::memset(b, kCanary, buffer.size());
      std::memcpy(b + kGuard, f.text, len);
      b[kGuard + len] = 0;
      fields_[i] = f;
      fields_[i].text = b + kGuard;
      original_[i] = fields_[i];
      std::memcpy(initial_[i].data(), b, buffer.size());
    }
  }

  PanelField* data() { return fields_.data(); }
  int count() const { return static_cast<int>(fields_.size()); }
  void MarkStart(size_t i) {
    fields_[i].flags |= panel::PF_START;
    original_[i].flags |= panel::PF_START;
  }

  void Check() const {
    for (size_t i = 0; i < fields_.size(); ++i) {
      const PanelField& f = fields_[i];
      const PanelField& o = original_[i];
      if (f.flags != o.flags || f.attr != o.attr || f.row != o.row ||
          f.col != o.col || f.len != o.len || f.text != o.text) {
        Fail("a field record changed", static_cast<int>(i));
      }
      const uint8_t* b = buffers_[i].data();
      const uint8_t* before = initial_[i].data();
      const size_t size = buffers_[i].size();
      const size_t len = f.length();
      for (size_t j = 0; j < kGuard; ++j) {
        if (b[j] != kCanary)
          Fail("written before the text", static_cast<int>(i));
      }
      if (b[kGuard + len] != 0)
        Fail("the NUL after the text changed", static_cast<int>(i));
      for (size_t j = kGuard + len + 1; j < size; ++j) {
        if (b[j] != kCanary)
          Fail("written after the text", static_cast<int>(i));
      }
      if (!f.is_input() && std::memcmp(b + kGuard, before + kGuard, len) != 0) {
        Fail("a static text changed", static_cast<int>(i));
      }
    }
  }

 private:
  std::vector<PanelField> fields_;
  std::vector<PanelField> original_;
  std::vector<std::vector<uint8_t>> initial_;
  std::vector<std::vector<uint8_t>> buffers_;
};

struct Step {
  enum Kind { kKey, kIns, kCapsOn, kCapsOff } kind;
  uint16_t word;
};

// Returns the result that a key word gives when it ends input under
// options, by the rules of the input loop, or nullopt for a key that does
// not end input.
std::optional<uint8_t> EndingCode(uint16_t word, uint16_t options) {
  uint8_t al = word & 0xFF;
  uint8_t ah = word >> 8;
  // DOS reading returns no scan code with a character.
  if ((options & panel::PO_BIOS_KEYS) == 0 && al != 0) ah = 0;
  if (al != 0) {
    if (al == 0x0A) return al;
    if (al == 0x0D && (options & panel::PO_ENTER_ENDS) != 0) return al;
    if (al == 0x1B && (options & panel::PO_ESC_ENDS) != 0) return al;
    return std::nullopt;
  }
  const uint8_t k = ah;
  if (k == 0x00) return 0x46;
  if (k == 0x0F || k == 0x4B) return std::nullopt;
  if ((k >= 0x3B && k <= 0x44) || k == 0x49 || k == 0x51 ||
      (k >= 0x54 && k <= 0x71)) {
    return k;
  }
  if (k < 0x3B || k >= 0x78) {
    if ((options & panel::PO_PASS_KEYS) != 0) return k;
  }
  return std::nullopt;
}

pc::MachineConfig ConfigOf(uint8_t b) {
  static constexpr uint8_t kModels[] = {0xFC, 0xFD, 0xE0, 0xFF};
  static constexpr uint8_t kModes[] = {3, 7, 2, 0, 1, 4, 6, 5};
  static constexpr uint8_t kRows[] = {0, 25, 43, 50};
  pc::MachineConfig c;
  c.model_byte = kModels[b & 3];
  c.start_mode = kModes[(b >> 2) & 7];
  if (c.is_class3() && c.start_mode == 5) c.start_mode = 8;
  c.shadow_host = (b & 0x20) != 0;
  c.adapter_rows = kRows[b >> 6];
  return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kHeader = 19;
  if (size < kHeader) return 0;
  const uint8_t extra = data[1];
  uint16_t options = kFormOptions;
  if (extra & 0x01) options |= panel::PO_ENTER_ENDS;
  if (extra & 0x02) options |= panel::PO_ESC_ENDS;
  if (extra & 0x04) options |= panel::PO_PASS_KEYS;
  if (extra & 0x08) options |= panel::PO_QUIET;
  if (extra & 0x10) options |= panel::PO_BIOS_WRITE;
  if (extra & 0x20) options &= static_cast<uint16_t>(~panel::PO_BIOS_KEYS);

  customizer::ConfigBlock block{};
  for (int k = 0; k < customizer::ATTRIBUTE_COUNT; ++k)
    block.attribute(k) = data[3 + k];
  for (int i = 0; i < customizer::COMMAND_COUNT; ++i)
    block.keys[i].key_number = data[9 + i];

  std::vector<Step> steps;
  for (size_t p = kHeader; p < size;) {
    uint8_t s = data[p++];
    if (s == 0xF0) {
      steps.push_back({Step::kIns, pc::key::kIns});
    } else if (s == 0xF1) {
      steps.push_back({Step::kCapsOn, 0});
    } else if (s == 0xF2) {
      steps.push_back({Step::kCapsOff, 0});
    } else if (s < 0xF0) {
      if (p >= size) break;
      steps.push_back(
          {Step::kKey, static_cast<uint16_t>((s << 8) | data[p++])});
    } else {
      if (p + 1 >= size) break;
      steps.push_back(
          {Step::kKey, static_cast<uint16_t>((data[p] << 8) | data[p + 1])});
      p += 2;
    }
  }
  steps.push_back({Step::kKey, pc::key::F(10)});

  // Find the step at which input must end, and the code it must end with.
  size_t ending_step = 0;
  uint8_t ending_code = 0;
  for (size_t i = 0; i < steps.size(); ++i) {
    if (steps[i].kind != Step::kKey && steps[i].kind != Step::kIns) continue;
    if (auto code = EndingCode(steps[i].word, options)) {
      ending_step = i;
      ending_code = *code;
      break;
    }
  }

  // One machine serves every input. It is reset to the input's kind, which
  // makes it as good as new. At the end, the input's keys and files are
  // dropped too, so that an input leaves nothing allocated; libFuzzer checks
  // for leaks after an input that does.
  static pc::HeadlessFrontEnd keys;
  static pc::MemFileSystem files;
  static pc::Machine machine({}, keys, files);
  struct Tidy {
    ~Tidy() {
      machine.Reset();
      keys = pc::HeadlessFrontEnd{};
      files = pc::MemFileSystem{};
    }
  } tidy;
  machine.Reset(ConfigOf(data[0]));
  for (const Step& s : steps) {
    switch (s.kind) {
      case Step::kKey:
        keys.Key(s.word);
        break;
      case Step::kIns:
        keys.Ins();
        break;
      case Step::kCapsOn:
        keys.Caps(true);
        break;
      case Step::kCapsOff:
        keys.Caps(false);
        break;
    }
  }
  panel::VideoServices video(machine);
  panel::Panel engine(video);
  video.read_video_state();
  video.select_text_mode();
  machine.SetCapsLock((extra & 0x80) != 0);
  if (extra & 0x40) {
    const pc::FarPtr flags{0x0017, 0x0040};
    machine.Poke(flags, static_cast<uint8_t>(machine.Peek(flags) | 0x80));
  }

  // The form's static texts never change, so one copy of the screens serves
  // every input, and the table's buffers are refilled from it.
  static customizer::Screens screens;
  static GuardedTable table;
  customizer::load_form(block, screens.main_form);
  table.Load(screens.main_form);
  if (data[2] < 16) {
    size_t index = data[2] < 10 ? customizer::key_field_index(data[2])
                                : customizer::colour_field_index(data[2] - 10);
    table.MarkStart(index);
  }

  uint16_t result = 0;
  pc::RunResult run = pc::RunProgram(machine, [&](pc::Machine&) {
    result = engine.show_panel(options, static_cast<uint16_t>(table.count()),
                               table.data());
    return 0;
  });
  table.Check();
  if (!run.completed) Fail("input did not end on an ending key");
  if (result != ending_code) Fail("input ended with another code");
  if (keys.steps_left() != steps.size() - ending_step - 1) {
    Fail("input did not end on the first ending key");
  }
  return 0;
}
