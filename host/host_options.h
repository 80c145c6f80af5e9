#ifndef HOST_HOST_OPTIONS_H_
#define HOST_HOST_OPTIONS_H_

#include <string>
#include <string_view>

namespace pc {

// The options that every program takes on the host's command line, and the
// texts for --help, --version and a refused command line. The texts follow
// the forms that the GNU tools use.

// The two options that every program knows.
enum class StandardOption {
  kNone,     // any other argument
  kHelp,     // --help or -h
  kVersion,  // --version or -V
};
StandardOption StandardOptionOf(std::string_view arg);

// The lines of --help that describe the two options.
inline constexpr char kStandardOptionLines[] =
    "  -h, --help     show this text and exit\n"
    "  -V, --version  show the version and exit\n";

// Returns the text of --help: "Usage: " followed by usage (the usage lines,
// each ended by a line feed), then description, an empty line and
// "Report bugs to: ADDRESS", where ADDRESS is DOSUTILS_BUG_REPORTS.
std::string HelpText(std::string_view usage, std::string_view description);

// Returns the text of --version for the program invoked as name:
// "NAME (dosutils) VERSION", followed by the copyright and licence notice.
std::string VersionText(std::string_view name);

// Returns what a program invoked as name writes on standard error when it
// refuses its command line: "NAME: PROBLEM" and "Try 'NAME --help' for more
// information.", each on a line of its own.
std::string RefusalText(std::string_view name, std::string_view problem);

}  // namespace pc

#endif  // HOST_HOST_OPTIONS_H_
