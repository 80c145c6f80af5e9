#include "customizer/command_line.h"

#include "dosutils/version.h"

namespace customizer {

const std::string_view kOptionsText =
    "\nOptions:\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "A program name that starts with -- is given as ./--name.\n";

CommandLine parse_command_line(const std::vector<std::string>& args) {
  if (args.empty()) return {Action::kEdit, "PZ.EXE"};
  const std::string& first = args[0];
  if (!first.empty() && first[0] == '?') return {Action::kUsage, ""};
  if (first.starts_with("--")) {
    if (first == "--version") return {Action::kVersion, ""};
    if (first == "--help") return {Action::kHelp, ""};
    return {Action::kUnknownOption, first};
  }
  return {Action::kEdit, first};
}

std::string version_text() {
  return std::string("pztune (dosutils) ") + dosutils::kVersion + "\n";
}

}  // namespace customizer
