#include "customizer/block_text.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <optional>

#include "customizer/form.h"
#include "customizer/screens.h"
#include "panel/panel_field.h"

namespace customizer {
namespace {

constexpr std::array<std::string_view, kAttributeCount> kAttributeNames = {
    "normal_attr", "title_attr", "fkey_attr", "entry_border", "exit_border", "exit_attr"};

// Characters an input field holds before its NUL.
constexpr size_t kFieldChars = 2;

std::string key_text(unsigned number) {
  return (number >= 1 && number <= kCommandCount ? "F" : "") + std::to_string(number);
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

// The field's characters := text, NULs after it; the NUL behind the field
// stays.
void put_text(panel::PanelField& field, std::string_view text) {
  for (size_t i = 0; i < kFieldChars; ++i) {
    field.text[i] = i < text.size() ? static_cast<uint8_t>(text[i]) : 0;
  }
}

// What an entry sets: a command's key (0..9) or an attribute byte (10..15).
constexpr int kNoTarget = -1;
int target_of(std::string_view name) {
  for (int i = 0; i < kCommandCount; ++i) {
    if (same_name(name, command_name(i))) return i;
  }
  for (int k = 0; k < kAttributeCount; ++k) {
    if (same_name(name, attribute_name(k))) return kCommandCount + k;
  }
  return kNoTarget;
}

size_t field_of(int target) {
  return target < kCommandCount ? key_field_index(target)
                                : colour_field_index(target - kCommandCount);
}

}  // namespace

std::string_view command_name(int i) {
  return main_form_layout()[key_field_index(i) - 1].text;
}

std::string_view attribute_name(int k) { return kAttributeNames[k]; }

std::vector<std::string> block_lines(const ConfigBlock& block) {
  std::vector<std::string> lines;
  for (int i = 0; i < kCommandCount; ++i) {
    lines.push_back(std::string(command_name(i)) + "=" +
                    key_text(block.keys[i].key_number));
  }
  for (int k = 0; k < kAttributeCount; ++k) {
    lines.push_back(std::string(attribute_name(k)) + "=" + hex_text(block.attribute(k)));
  }
  return lines;
}

std::vector<std::string> set_entries(const std::vector<std::string>& entries,
                                     PanelTable& form, ConfigBlock& block) {
  load_form(block, form);
  const std::vector<std::string> stored = block_lines(block);
  std::vector<std::optional<std::string>> bad(entries.size());
  // The entry that set each target, if any.
  std::array<int, kCommandCount + kAttributeCount> given;
  given.fill(-1);

  for (size_t e = 0; e < entries.size(); ++e) {
    const std::string& entry = entries[e];
    const size_t equals = entry.find('=');
    if (equals == std::string::npos) {
      bad[e] = entry + ": not NAME=VALUE";
      continue;
    }
    const int target = target_of(std::string_view(entry).substr(0, equals));
    std::string_view value = std::string_view(entry).substr(equals + 1);
    if (target == kNoTarget) {
      bad[e] = entry + ": no such name";
      continue;
    }
    if (given[target] >= 0) {
      bad[e] = entry + ": given more than once";
      continue;
    }
    if (target < kCommandCount) {
      if (!value.empty() && (value[0] == 'F' || value[0] == 'f')) value.remove_prefix(1);
      if (value.size() > kFieldChars) {
        bad[e] = entry + ": not a function key F1 to F10";
        continue;
      }
    } else if (value.size() != kFieldChars) {
      bad[e] = entry + ": not two hexadecimal digits";
      continue;
    }
    given[target] = static_cast<int>(e);
    put_text(form[field_of(target)], value);
  }

  std::vector<std::string> stored_bad;
  // Says what is wrong with target, on its entry, or on its stored value
  // when no entry set it.
  auto report = [&](int target, const std::string& what) {
    if (given[target] >= 0) {
      std::optional<std::string>& line = bad[given[target]];
      if (!line) line = entries[given[target]] + ": " + what;
    } else {
      stored_bad.push_back(stored[target] + " (stored): " + what);
    }
  };
  if (validate_form(form, block) >= 0) {
    auto in_error = [&](int target) { return form[field_of(target)].attr == panel::PA_BRIGHT; };
    for (int i = 0; i < kCommandCount; ++i) {
      if (!in_error(i)) continue;
      int number = 0;
      if (!read_key_number(form[field_of(i)].text, &number) || number < 1 ||
          number > kCommandCount) {
        report(i, "not a function key F1 to F10");
        continue;
      }
      // A number already taken: the earlier command that has it keeps it.
      int keeper = 0;
      for (int j = 0; j < i; ++j) {
        int other = 0;
        if (!in_error(j) && read_key_number(form[field_of(j)].text, &other) &&
            other == number) {
          keeper = j;
        }
      }
      const std::string key = "F" + std::to_string(number);
      if (given[i] < 0 && given[keeper] >= 0) {
        report(keeper, key + " is also the key of " + std::string(command_name(i)));
      } else {
        report(i, key + " is also the key of " + std::string(command_name(keeper)));
      }
    }
    for (int k = 0; k < kAttributeCount; ++k) {
      if (in_error(kCommandCount + k)) report(kCommandCount + k, "not two hexadecimal digits");
    }
  }

  std::vector<std::string> messages;
  for (const std::optional<std::string>& line : bad) {
    if (line) messages.push_back(*line);
  }
  messages.insert(messages.end(), stored_bad.begin(), stored_bad.end());
  return messages;
}

}  // namespace customizer
