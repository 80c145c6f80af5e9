#include "customizer/command_line.h"

#include "dosutils/version.h"

namespace customizer {

const std::string_view kOptionsText =
    "\nOptions:\n"
    "  --show [program-name]\n"
    "             print the block as NAME=VALUE lines\n"
    "  --set NAME=VALUE ... [program-name]\n"
    "             set keys (Help=F1) and bytes (normal_attr=1e) by those "
    "names\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "A program name that starts with -- is given as ./--name.\n";

namespace {

constexpr char kDefaultProgram[] = "PZ.EXE";

bool asks_for_usage(const std::string& name) {
  return !name.empty() && name[0] == '?';
}

CommandLine show_command(const std::vector<std::string>& args) {
  const std::string name = args.size() > 1 ? args[1] : kDefaultProgram;
  if (asks_for_usage(name)) return {Action::kUsage, "", {}};
  return {Action::kShow, name, {}};
}

CommandLine set_command(const std::vector<std::string>& args) {
  std::vector<std::string> entries(args.begin() + 1, args.end());
  std::string name = kDefaultProgram;
  if (!entries.empty() && entries.back().find('=') == std::string::npos) {
    name = entries.back();
    entries.pop_back();
  }
  if (entries.empty() || asks_for_usage(name)) return {Action::kUsage, "", {}};
  return {Action::kSet, name, entries};
}

}  // namespace

CommandLine parse_command_line(const std::vector<std::string>& args) {
  if (args.empty()) return {Action::kEdit, kDefaultProgram, {}};
  const std::string& first = args[0];
  if (asks_for_usage(first)) return {Action::kUsage, "", {}};
  if (first.starts_with("--")) {
    if (first == "--version") return {Action::kVersion, "", {}};
    if (first == "--help") return {Action::kHelp, "", {}};
    if (first == "--show") return show_command(args);
    if (first == "--set") return set_command(args);
    return {Action::kUnknownOption, first, {}};
  }
  return {Action::kEdit, first, {}};
}

std::string version_text() {
  return std::string("pztune (dosutils) ") + dosutils::kVersion + "\n";
}

}  // namespace customizer
