#include "setup/spec_text.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "keyspec/key_names.h"
#include "keyspec/key_section.h"
#include "keyspec/sequence_text.h"
#include "setup/answers.h"

namespace setup {
namespace {

using Definition = keyspec::KeyDefinitionTable::Definition;

// Stands at the end of a value. Shown has it escaped in file names, so that a name ending in * is
// not read back as a fixed one.
constexpr char kFixed = '*';
constexpr std::string_view kKeyPrefix = "key.";
// The bytes that a file name cannot hold, since the loader ends the name at
// them.
constexpr std::string_view kNotInNames = " \t\r\x1A";

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](char x, char y) { return Lower(x) == Lower(y); });
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Removes only spaces and tabs. The result points into the caller's text and must not outlive it.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

const ValueLine* RowNamed(std::string_view name) {
  for (const ValueLine& row : kValueLines) {
    if (SameName(name, row.name)) return &row;
  }
  return nullptr;
}

// Returns the value of row in the form that SpecLines writes.
std::string Shown(const ValueLine& row, const TerminalValues& values) {
  const std::string text = ValueText(row, values);
  return row.kind == ValueKind::kFileName ? keyspec::Escaped(text, kFixed)
                                          : text;
}

std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  quoted += text;
  quoted += '"';
  return quoted;
}

// Stores text (trimmed, without its marker) as the value of row. Returns
// why it cannot be stored, or nothing when it was stored.
std::optional<std::string> Store(const ValueLine& row, std::string_view text,
                                 TerminalValues& values) {
  // Ends both messages below. A value is assigned only after its checks pass, so a refused text
  // leaves the old value in place.
  const std::string allowed = std::string(" ") + Quoted(row.question) +
                              " (allowed: " + AllowedValues(row) + ")";
  if (text.empty()) return "no value for" + allowed;
  const std::string notAllowed = "not allowed for" + allowed;
  switch (row.kind) {
    case ValueKind::kLineSpeed:
    case ValueKind::kPromptCode: {
      int value = 0;
      for (char c : text) {
        if (c < '0' || c > '9') return notAllowed;
        // Capping after each digit keeps a long number from overflowing. "065" gives 0, 6, 65, so
        // leading zeros are accepted, while a sign is refused as a non-digit.
        value = std::min(value * 10 + (c - '0'), int{invalidCode});
      }
      const auto number = static_cast<int16_t>(value);
      if (row.kind == ValueKind::kLineSpeed ? !IsLineSpeed(number)
                                            : !IsPromptCode(number)) {
        return notAllowed;
      }
      values.*row.field.number = number;
      return std::nullopt;
    }
    case ValueKind::kYesNo:
    case ValueKind::kChoice: {
      // Only yes/no rows take small letters: 'y' (121) becomes 'Y' (89). Longer text such as "yes"
      // is refused by the size test below.
      const char c = row.kind == ValueKind::kYesNo && text.size() == 1 &&
                             text[0] >= 'a' && text[0] <= 'z'
                         ? static_cast<char>(text[0] - 32)
                         : text[0];
      if (text.size() != 1 || row.choices.find(c) == std::string_view::npos) {
        return notAllowed;
      }
      values.*row.field.character = c;
      return std::nullopt;
    }
    case ValueKind::kFileName:
      break;
  }
  std::string name;
  std::string why;
  if (!keyspec::Unescaped(text, name, why)) return why;
  // The checks run on the unescaped name, because an escape can stand for a blank or another byte
  // that a name cannot hold.
  if (name.empty() || static_cast<int>(name.size()) > kFileNameLength ||
      name.find_first_of(kNotInNames) != std::string::npos) {
    return notAllowed;
  }
  values.*row.field.text = name;
  return std::nullopt;
}

// Checks the entries and applies them one by one.
class Setter {
 public:
  Setter(TerminalValues& values, AskFlags& askFlags, Definitions& definitions)
      : values_(values), askFlags_(askFlags), definitions_(definitions) {}

  // Applies one entry. Returns why it is bad, or nothing.
  std::optional<std::string> Apply(std::string_view entry) {
    // The first = splits the entry, so A=B=C has the name A and the value B=C. The name is not
    // trimmed.
    const size_t equals = entry.find('=');
    if (equals == std::string_view::npos || equals == 0) {
      return "not NAME=VALUE";
    }
    const std::string_view name = entry.substr(0, equals);
    const std::string_view value = entry.substr(equals + 1);
    if (name.size() > kKeyPrefix.size() &&
        SameName(name.substr(0, kKeyPrefix.size()), kKeyPrefix)) {
      return ApplyKey(name.substr(kKeyPrefix.size()), value);
    }
    const ValueLine* row = RowNamed(name);
    if (row == nullptr) return "no such name";
    if (named_[row->line - 1]) return "given more than once";
    // Marked before the value is checked, so a refused entry also uses up its name. Lines count
    // from 1, the array from 0.
    named_[row->line - 1] = true;
    std::string_view text = Trimmed(value);
    const bool fixed = !text.empty() && text.back() == kFixed;
    // " 2400 * " is trimmed to "2400 *", loses the marker and is trimmed again to "2400". A lone *
    // leaves nothing and is refused as no value.
    if (fixed) text = Trimmed(text.substr(0, text.size() - 1));
    if (auto why = Store(*row, text, values_)) return why;
    // An entry without the marker makes a fixed line asked again.
    askFlags_[row->line] = !fixed;
    return std::nullopt;
  }

  // Sets what the questionnaire sets from the values that the entries
  // named.
  void Derive() {
    // Block mode brings its dependent answers along only when an entry named it, and rows with an
    // entry of their own are left alone.
    if (values_.blockMode == 'Y' && named_[kBlockModeLine - 1]) {
      for (const ValueLine& row : kValueLines) {
        if (row.asked == Asked::kYInBlockMode && !named_[row.line - 1]) {
          values_.*row.field.character = 'Y';
        }
      }
    }
    if (values_.autoLineFeed == kNotAnswered) {
      values_.autoLineFeed = values_.blockMode;
    }
  }

 private:
  std::optional<std::string> ApplyKey(std::string_view name,
                                      std::string_view value) {
    keyspec::KeyCode key;
    if (!keyspec::ParseScriptKeyName(name, key)) return "no such key";
    // Compared by key code, not by spelling. The key value is neither trimmed nor searched for a
    // marker, so blanks and * reach ParseSequence.
    if (std::find(keys_.begin(), keys_.end(), key) != keys_.end()) {
      return "given more than once";
    }
    keys_.push_back(key);
    Definition added{key, {}};
    std::string why;
    if (!value.empty() && !keyspec::ParseSequence(value, added.codes, why)) {
      return why;
    }
    // Kept so that a definition that does not fit can be undone with the old one and the order
    // restored. The size is taken after the key's old definition is gone, so a replacement needs
    // room only for the difference.
    const Definitions before = definitions_;
    std::erase_if(definitions_,
                  [key](const Definition& d) { return d.key == key; });
    // An empty value deletes the key's definition, and it is no error if there was none.
    if (value.empty()) return std::nullopt;
    definitions_.push_back(added);
    const int size = keyspec::KeyDefinitionTable::SizeOf(definitions_);
    if (size > KeyTableCapacity()) {
      definitions_ = before;
      return std::string("the key definitions would take ") +
             std::to_string(size) + " bytes; the table holds " +
             std::to_string(KeyTableCapacity());
    }
    return std::nullopt;
  }

  TerminalValues& values_;
  AskFlags& askFlags_;
  Definitions& definitions_;
  std::array<bool, kValueCount> named_{};
  std::vector<keyspec::KeyCode> keys_;  // The keys named so far.
};

}  // namespace

std::vector<std::string> SpecLines(const TerminalValues& values,
                                   const AskFlags& askFlags,
                                   const Definitions& definitions) {
  std::vector<std::string> lines;
  for (const ValueLine& row : kValueLines) {
    std::string line(row.name);
    line += '=';
    line += Shown(row, values);
    if (!askFlags[row.line]) line += kFixed;
    lines.push_back(line);
  }
  for (const Definition& d : definitions) {
    std::string line(kKeyPrefix);
    line += keyspec::ScriptKeyName(d.key);
    line += '=';
    line += keyspec::SequenceText(d.codes);
    lines.push_back(line);
  }
  return lines;
}

int KeyTableCapacity() { return keyspec::KeySection::kReadLimit; }

std::vector<std::string> SetSpecEntries(const std::vector<std::string>& entries,
                                        TerminalValues& values,
                                        AskFlags& askFlags,
                                        Definitions& definitions) {
  Setter setter(values, askFlags, definitions);
  std::vector<std::string> bad;
  for (const std::string& entry : entries) {
    // A bad entry does not stop the later ones, and the good ones stay applied. A caller that
    // wants all or nothing has to pass copies.
    if (auto why = setter.Apply(entry)) bad.push_back(entry + ": " + *why);
  }
  setter.Derive();
  return bad;
}

}  // namespace setup
