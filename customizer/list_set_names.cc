// list_set_names prints the names that pztune --set takes and the values
// that a shell completes for them, one name per line. Each line holds the
// name and "=", a tab, and then the values separated by blanks. A byte has
// no values listed, since it may be any two hexadecimal digits. The build
// makes the shell completion of pztune from these lines, so that the
// completion offers what the program takes.
#include <cstdio>
#include <string>

#include "customizer/block_text.h"
#include "customizer/config_block.h"

int main() {
  // The text is appended piece by piece because g++ 12 wrongly warns
  // (-Wrestrict) about the copy that it inlines for a literal placed before
  // a std::string.
  std::string keys;
  for (int k = 1; k <= customizer::COMMAND_COUNT; ++k) {
    if (!keys.empty()) keys += ' ';
    keys += 'F';
    keys += std::to_string(k);
  }
  for (int i = 0; i < customizer::COMMAND_COUNT; ++i) {
    const std::string name(customizer::command_name(i));
    std::printf("%s=\t%s\n", name.c_str(), keys.c_str());
  }
  for (int k = 0; k < customizer::ATTRIBUTE_COUNT; ++k) {
    const std::string name(customizer::attribute_name(k));
    std::printf("%s=\t\n", name.c_str());
  }
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
