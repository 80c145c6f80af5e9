// list_set_names writes the names that setup --set takes and the values
// that a shell completes for them, one name on each line: the name and "=",
// a tab, then the values separated by blanks. The sixteen values come first,
// from the table of value lines (the line speeds, Y or N, or the digits of a
// choice; a prompt code and a file name get no values). Then comes key.NAME
// for each key as --show names it, except the keys named by their key code
// and Ctrl-\, whose backslash a shell would take. The build makes the shell
// completion of setup from these lines, so that it offers what the program
// takes.
#include <cctype>
#include <cstdio>
#include <string>

#include "keyspec/codes.h"
#include "keyspec/key_names.h"
#include "setup/answers.h"
#include "setup/terminal_values.h"

namespace {

std::string ValuesOf(const setup::ValueLine& row) {
  std::string values;
  auto add = [&values](const std::string& value) {
    if (!values.empty()) values += ' ';
    values += value;
  };
  switch (row.kind) {
    case setup::ValueKind::kLineSpeed:
      for (int16_t speed : setup::kLineSpeeds) add(std::to_string(speed));
      break;
    case setup::ValueKind::kYesNo:
    case setup::ValueKind::kChoice:
      for (char c : row.choices) add(std::string(1, c));
      break;
    case setup::ValueKind::kPromptCode:
    case setup::ValueKind::kFileName:
      break;
  }
  return values;
}

// Returns true for a name that belongs to the key itself, not its key code
// ("4Ch"), and that a shell can take as it is.
bool CompletedKeyName(const std::string& name) {
  const bool keyCode = name.size() == 3 && name[2] == 'h' &&
                       std::isxdigit(static_cast<unsigned char>(name[0])) &&
                       std::isxdigit(static_cast<unsigned char>(name[1]));
  return !keyCode && name.find('\\') == std::string::npos;
}

}  // namespace

int main() {
  for (const setup::ValueLine& row : setup::kValueLines) {
    const std::string name(row.name);
    std::printf("%s=\t%s\n", name.c_str(), ValuesOf(row).c_str());
  }
  for (int key = 0; key <= keyspec::kLastKey; ++key) {
    const std::string name =
        keyspec::ScriptKeyName(static_cast<keyspec::KeyCode>(key));
    if (CompletedKeyName(name)) std::printf("key.%s=\t\n", name.c_str());
  }
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
