#ifndef CONSOLE_FILE_REPORT_H_
#define CONSOLE_FILE_REPORT_H_

#include <string_view>

#include "console/text_file.h"

namespace console {

// Returns the message for a status that is not acceptable: "File not found ",
// "Diskette full " and so on, or "FILE ERROR " for the statuses that have no
// message of their own.
std::string_view FileErrorMessage(FileStatus status);

// Returns true when FileStatusOk(file). Otherwise writes the message for the
// status, a line end and an empty line on console (the console output), and
// returns false.
bool ReportFileError(TextFile& console, const TextFile& file);

}  // namespace console

#endif  // CONSOLE_FILE_REPORT_H_
