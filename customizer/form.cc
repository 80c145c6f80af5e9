#include "customizer/form.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "customizer/screens.h"
#include "panel/panel_field.h"

namespace customizer {
namespace {

// The size of an input field's buffer: two characters and the NUL after
// them.
constexpr size_t INPUT_BUFFER = 3;

bool is_white_space(uint8_t c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }
bool is_digit(uint8_t c) { return c >= '0' && c <= '9'; }

int hex_value(uint8_t c) {
  if (is_digit(c)) return c - '0';
  if (c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 0x20);
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Writes the two characters, padded with NULs; the third byte stays NUL.
void set_text(panel::PanelField& field, const char* text) {
  bool ended = false;
  for (size_t i = 0; i < INPUT_BUFFER - 1; ++i) {
    ended = ended || text[i] == '\0';
    field.text[i] = ended ? 0 : static_cast<uint8_t>(text[i]);
  }
}

void reset_marks(panel::PanelField& field) {
  field.flags = panel::PF_AUTO_NEXT;
  field.attr = panel::PA_NORMAL;
}

}  // namespace

void load_form(const ConfigBlock& block, PanelTable& form) {
  for (int k = 0; k < ATTRIBUTE_COUNT; ++k) {
    char text[INPUT_BUFFER];
    std::snprintf(text, sizeof text, "%02x",
                  static_cast<unsigned>(block.attribute(k)));
    set_text(form[colour_field_index(k)], text);
  }
  for (int i = 0; i < COMMAND_COUNT; ++i) {
    const unsigned number = block.keys[i].key_number;
    char text[INPUT_BUFFER] = {};
    if (number >= 100) {
      std::memcpy(text, KEY_TOO_LARGE, 2);
    } else {
      std::snprintf(text, sizeof text, "%u", number);
    }
    set_text(form[key_field_index(i)], text);
  }
}

bool is_hex_text(const uint8_t* text) {
  for (; *text != 0; ++text) {
    if (hex_value(*text) < 0) return false;
  }
  return true;
}

bool read_key_number(const uint8_t* text, int* number) {
  while (is_white_space(*text)) ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') {
    negative = *text == '-';
    ++text;
  }
  if (!is_digit(*text)) return false;
  int value = 0;
  // An input field holds two characters, so the value stays small.
  for (; is_digit(*text); ++text) value = value * 10 + (*text - '0');
  *number = negative ? -value : value;
  return true;
}

int validate_form(PanelTable& form, ConfigBlock& block) {
  std::array<bool, COMMAND_COUNT + 1> used{};
  int first_error = -1;
  auto mark = [&](size_t index) {
    form[index].attr = panel::PA_BRIGHT;
    if (first_error < 0) first_error = static_cast<int>(index);
  };

  for (int i = 0; i < COMMAND_COUNT; ++i) {
    const size_t index = key_field_index(i);
    panel::PanelField& field = form[index];
    reset_marks(field);
    int number = 0;
    if (!read_key_number(field.text, &number) || number < 1 ||
        number > COMMAND_COUNT || used[number]) {
      mark(index);
      continue;
    }
    used[number] = true;
    block.keys[i].key_number = static_cast<uint8_t>(number);
  }

  for (int k = 0; k < ATTRIBUTE_COUNT; ++k) {
    const size_t index = colour_field_index(k);
    panel::PanelField& field = form[index];
    reset_marks(field);
    if (!is_hex_text(field.text)) {
      mark(index);
      continue;
    }
    int value = 0;
    for (const uint8_t* c = field.text; *c != 0; ++c)
      value = value * 16 + hex_value(*c);
    block.attribute(k) = static_cast<uint8_t>(value);
  }

  if (first_error >= 0) form[first_error].flags |= panel::PF_START;
  return first_error;
}

}  // namespace customizer
