#include "setup/terminal_values.h"

#include "setup/answers.h"

namespace setup {
namespace {

// Checks that each row stands at its line and names a member of the type
// that its kind holds.
constexpr bool RowsFitTheirLines() {
  for (int i = 0; i < kValueCount; ++i) {
    const ValueLine& row = kValueLines[i];
    const ValueField& f = row.field;
    const bool number =
        row.kind == ValueKind::kLineSpeed || row.kind == ValueKind::kPromptCode;
    const bool character =
        row.kind == ValueKind::kYesNo || row.kind == ValueKind::kChoice;
    if (row.line != i + 1 || (f.number != nullptr) != number ||
        (f.character != nullptr) != character ||
        (f.text != nullptr) != (row.kind == ValueKind::kFileName) ||
        row.choices.empty() == character || row.defaultValue.empty()) {
      return false;
    }
  }
  return true;
}
static_assert(RowsFitTheirLines());

}  // namespace

int16_t DefaultNumber(int line) {
  int value = 0;
  for (char digit : ValueLineOf(line).defaultValue) {
    value = value * 10 + (digit - '0');
  }
  return static_cast<int16_t>(value);
}

char DefaultCharacter(int line) { return ValueLineOf(line).defaultValue[0]; }

std::string DefaultName() {
  return std::string(ValueLineOf(kSaveFileNameLine).defaultValue);
}

std::string ValueText(const ValueLine& row, const TerminalValues& values) {
  if (row.field.number != nullptr) {
    return std::to_string(values.*row.field.number);
  }
  if (row.field.character != nullptr) {
    return std::string(1, values.*row.field.character);
  }
  return values.*row.field.text;
}

std::string AllowedValues(const ValueLine& row) {
  std::string list;
  auto add = [&list](const std::string& value) {
    if (!list.empty()) list += ", ";
    list += value;
  };
  switch (row.kind) {
    case ValueKind::kLineSpeed:
      for (int16_t speed : kLineSpeeds) add(std::to_string(speed));
      break;
    case ValueKind::kPromptCode:
      return std::to_string(kLowestPromptCode) + " to " +
             std::to_string(kHighestPromptCode);
    case ValueKind::kYesNo:
      for (char c : row.choices) add(std::string(1, c));
      for (char c : row.choices) add(std::string(1, static_cast<char>(c + 32)));
      break;
    case ValueKind::kChoice:
      for (char c : row.choices) add(std::string(1, c));
      break;
    case ValueKind::kFileName:
      return std::string("1 to ") + std::to_string(kFileNameLength) +
             " characters without a blank";
  }
  return list;
}

}  // namespace setup
