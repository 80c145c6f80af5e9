#ifndef CUSTOMIZER_MESSAGES_H_
#define CUSTOMIZER_MESSAGES_H_

#include <string>
#include <string_view>

namespace customizer {

// The program's messages; %s stands for the program name.
inline constexpr std::string_view PARAMETER_ERROR =
    "\nParameter error, program %s not found.\n";
inline constexpr std::string_view SEEK_READ_ERROR =
    "Seek error reading program %s.\n";
inline constexpr std::string_view NOT_FOUND_ERROR =
    "Error reading program %s, expected data not found.\n";
inline constexpr std::string_view SEEK_WRITE_ERROR =
    "Seek error writing program %s.\n";
inline constexpr std::string_view REWRITE_ERROR =
    "Error re-writing program %s.\n";
inline constexpr std::string_view UPDATED = "\nProgram has been updated.\n";
// Shown on the screen while F2 waits for another program's lock on the
// file.
inline constexpr std::string_view LOCK_WAITING =
    "Program %s is locked by another program. Waiting...\r\n"
    "Press F10 to give up the update.\r\n";

// Returns the text that --set prints after the program name and the file
// when the lock could not be taken within the wait.
std::string lock_held_text(int seconds);

// Returns the message with name in place of %s. The name is treated as
// data and is never read as a format.
std::string with_name(std::string_view message, const std::string& name);

}  // namespace customizer

#endif  // CUSTOMIZER_MESSAGES_H_
