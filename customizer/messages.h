#ifndef CUSTOMIZER_MESSAGES_H_
#define CUSTOMIZER_MESSAGES_H_

#include <string>
#include <string_view>

namespace customizer {

// The program's messages; %s stands for the program name.
inline constexpr std::string_view kParameterError =
    "\nParameter error, program %s not found.\n";
inline constexpr std::string_view kSeekReadError =
    "Seek error reading program %s.\n";
inline constexpr std::string_view kNotFoundError =
    "Error reading program %s, expected data not found.\n";
inline constexpr std::string_view kSeekWriteError =
    "Seek error writing program %s.\n";
inline constexpr std::string_view kRewriteError =
    "Error re-writing program %s.\n";
inline constexpr std::string_view kUpdated = "\nProgram has been updated.\n";

// The message with the name put in place of %s. The name is data, never
// read as a format.
std::string with_name(std::string_view message, const std::string& name);

}  // namespace customizer

#endif  // CUSTOMIZER_MESSAGES_H_
