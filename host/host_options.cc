/*
 * Recognizes the two standard options and builds their texts as strings, leaving the printing and
 * exiting to the caller.
 */
#include "host/host_options.h"

#include "dosutils/version.h"

namespace pc {

// Only a whole argument matches, and case counts: "-v" and "--he" both give kNone.
StandardOption StandardOptionOf(std::string_view arg) {
  if (arg == "--help" || arg == "-h") return StandardOption::kHelp;
  if (arg == "--version" || arg == "-V") return StandardOption::kVersion;
  return StandardOption::kNone;
}

std::string HelpText(std::string_view usage, std::string_view description) {
  std::string text = "Usage: ";
  text += usage;
  // Nothing is put between usage and description, so a blank line there must come from description
  // itself.
  text += description;
  text += "\nReport bugs to: ";
  text += dosutils::kBugReportAddress;
  text += '\n';
  return text;
}

std::string VersionText(std::string_view name) {
  std::string text(name);
  text += " (";
  text += dosutils::kProjectName;
  text += ") ";
  text += dosutils::kVersion;
  text += '\n';
  text += dosutils::kVersionNotice;
  return text;
}

std::string RefusalText(std::string_view name, std::string_view problem) {
  std::string text(name);
  text += ": ";
  text += problem;
  text += "\nTry '";
  text += name;
  text += " --help' for more information.\n";
  return text;
}

}  // namespace pc
