#ifndef CONSOLE_FILE_REPORT_H_
#define CONSOLE_FILE_REPORT_H_

#include <string_view>

#include "console/text_file.h"

namespace console {

// The message for a status that is not acceptable: "File not found ",
// "Diskette full ", ..., "FILE ERROR " for the statuses without a message of
// their own.
std::string_view FileErrorMessage(FileStatus status);

// True when FileStatusOk(file). Otherwise writes the message for the status
// on console (the console output), a line end and an empty line, and
// returns false.
bool ReportFileError(TextFile& console, const TextFile& file);

}  // namespace console

#endif  // CONSOLE_FILE_REPORT_H_
