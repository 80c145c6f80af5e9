#include "customizer/block_text.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <optional>
#include <utility>

#include "customizer/form.h"
#include "customizer/screens.h"
#include "panel/panel_field.h"

namespace customizer {
namespace {

constexpr std::array<std::string_view, ATTRIBUTE_COUNT> ATTRIBUTE_NAMES = {
    "normal_attr",  "title_attr",  "fkey_attr",
    "entry_border", "exit_border", "exit_attr"};

// The number of characters that an input field holds before its NUL.
constexpr size_t FIELD_CHARS = 2;

// The number is appended to the "F" rather than added to a literal, because
// g++ 12 warns (-Wrestrict) about the insert at the front that the addition
// inlines.
std::string key_text(unsigned number) {
  std::string text = number >= 1 && number <= COMMAND_COUNT ? "F" : "";
  text += std::to_string(number);
  return text;
}

std::string hex_text(uint8_t byte) {
  char text[3];
  std::snprintf(text, sizeof text, "%02x", static_cast<unsigned>(byte));
  return text;
}

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Sets the characters of the field to text, padded with NULs. The NUL after
// the field stays.
void put_text(panel::PanelField& field, std::string_view text) {
  for (size_t i = 0; i < FIELD_CHARS; ++i) {
    field.text[i] = i < text.size() ? static_cast<uint8_t>(text[i]) : 0;
  }
}

// The target of an entry: the key of a command (0..9) or an attribute byte
// (10..15).
constexpr int NO_TARGET = -1;
int target_of(std::string_view name) {
  for (int i = 0; i < COMMAND_COUNT; ++i) {
    if (same_name(name, command_name(i))) return i;
  }
  for (int k = 0; k < ATTRIBUTE_COUNT; ++k) {
    if (same_name(name, attribute_name(k))) return COMMAND_COUNT + k;
  }
  return NO_TARGET;
}

size_t field_of(int target) {
  return target < COMMAND_COUNT ? key_field_index(target)
                                : colour_field_index(target - COMMAND_COUNT);
}

// Records what the entries did: which entry set each field, and what is
// wrong. A fault is reported on the entry that set the field, or on the
// stored value when no entry set it.
class Outcome {
 public:
  Outcome(const std::vector<std::string>& entries,
          std::vector<std::string> stored)
      : entries_(entries), stored_(std::move(stored)), bad_(entries.size()) {
    given_.fill(-1);
  }

  bool given(int target) const { return given_[target] >= 0; }
  void set_by(int target, size_t entry) {
    given_[target] = static_cast<int>(entry);
  }
  // Only the first fault of an entry is reported.
  void bad_entry(size_t entry, const std::string& what) {
    if (!bad_[entry]) bad_[entry] = entries_[entry] + ": " + what;
  }
  void bad_target(int target, const std::string& what) {
    if (given(target)) {
      bad_entry(static_cast<size_t>(given_[target]), what);
    } else {
      stored_bad_.push_back(stored_[target] + " (stored): " + what);
    }
  }
  // Returns the messages of the entries in the order given, followed by
  // those of the stored values.
  std::vector<std::string> messages() const {
    std::vector<std::string> lines;
    for (const std::optional<std::string>& line : bad_) {
      if (line) lines.push_back(*line);
    }
    lines.insert(lines.end(), stored_bad_.begin(), stored_bad_.end());
    return lines;
  }

 private:
  const std::vector<std::string>& entries_;
  const std::vector<std::string> stored_;  // block_lines of the block as read
  std::array<int, COMMAND_COUNT + ATTRIBUTE_COUNT> given_;
  std::vector<std::optional<std::string>> bad_;
  std::vector<std::string> stored_bad_;
};

// Puts each good entry's value into its field.
void put_entries(const std::vector<std::string>& entries, PanelTable& form,
                 Outcome& outcome) {
  for (size_t e = 0; e < entries.size(); ++e) {
    const std::string_view entry = entries[e];
    const size_t equals = entry.find('=');
    if (equals == std::string_view::npos) {
      outcome.bad_entry(e, "not NAME=VALUE");
      continue;
    }
    const int target = target_of(entry.substr(0, equals));
    std::string_view value = entry.substr(equals + 1);
    if (target == NO_TARGET) {
      outcome.bad_entry(e, "no such name");
      continue;
    }
    if (outcome.given(target)) {
      outcome.bad_entry(e, "given more than once");
      continue;
    }
    if (target < COMMAND_COUNT) {
      if (!value.empty() && (value[0] == 'F' || value[0] == 'f'))
        value.remove_prefix(1);
      if (value.size() > FIELD_CHARS) {
        outcome.bad_entry(e, "not a function key F1 to F10");
        continue;
      }
    } else if (value.size() != FIELD_CHARS) {
      outcome.bad_entry(e, "not two hexadecimal digits");
      continue;
    }
    outcome.set_by(target, e);
    put_text(form[field_of(target)], value);
  }
}

// Says why each field that the form's validation marked is in error.
void explain_errors(const PanelTable& form, Outcome& outcome) {
  auto in_error = [&](int target) {
    return form[field_of(target)].attr == panel::PA_BRIGHT;
  };
  for (int i = 0; i < COMMAND_COUNT; ++i) {
    if (!in_error(i)) continue;
    int number = 0;
    if (!read_key_number(form[field_of(i)].text, &number) || number < 1 ||
        number > COMMAND_COUNT) {
      outcome.bad_target(i, "not a function key F1 to F10");
      continue;
    }
    // The number is already taken, and the earlier command that has it
    // keeps it.
    int keeper = 0;
    for (int j = 0; j < i; ++j) {
      int other = 0;
      if (!in_error(j) && read_key_number(form[field_of(j)].text, &other) &&
          other == number) {
        keeper = j;
      }
    }
    const std::string key = key_text(static_cast<unsigned>(number));
    // The clash is reported on the entry that made it.
    if (!outcome.given(i) && outcome.given(keeper)) {
      outcome.bad_target(
          keeper, key + " is also the key of " + std::string(command_name(i)));
    } else {
      outcome.bad_target(
          i, key + " is also the key of " + std::string(command_name(keeper)));
    }
  }
  for (int k = 0; k < ATTRIBUTE_COUNT; ++k) {
    if (in_error(COMMAND_COUNT + k))
      outcome.bad_target(COMMAND_COUNT + k, "not two hexadecimal digits");
  }
}

}  // namespace

std::string_view command_name(int i) {
  return main_form_layout()[key_field_index(i) - 1].text;
}

std::string_view attribute_name(int k) {
  DOSUTILS_ASSERT(k >= 0 && k < ATTRIBUTE_COUNT);
  return ATTRIBUTE_NAMES[k];
}

std::vector<std::string> block_lines(const ConfigBlock& block) {
  std::vector<std::string> lines;
  for (int i = 0; i < COMMAND_COUNT; ++i) {
    lines.push_back(std::string(command_name(i)) + "=" +
                    key_text(block.keys[i].key_number));
  }
  for (int k = 0; k < ATTRIBUTE_COUNT; ++k) {
    lines.push_back(std::string(attribute_name(k)) + "=" +
                    hex_text(block.attribute(k)));
  }
  return lines;
}

std::vector<std::string> set_entries(const std::vector<std::string>& entries,
                                     PanelTable& form, ConfigBlock& block) {
  load_form(block, form);
  Outcome outcome(entries, block_lines(block));
  put_entries(entries, form, outcome);
  if (validate_form(form, block) >= 0) explain_errors(form, outcome);
  return outcome.messages();
}

}  // namespace customizer
