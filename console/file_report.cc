// File error reports on the console output.
#include "console/file_report.h"

namespace console {

// The texts are string literals, so the returned view stays valid for the whole program. Each ends
// in a blank.
std::string_view FileErrorMessage(FileStatus status) {
  switch (status) {
    case kFileNameError:
      return "Not a valid filename ";
    case kDeviceFull:
      return "Diskette full ";
    case kFileNotFound:
      return "File not found ";
    case kFileNotOpen:
      return "I/O attempted on a closed file ";
    case kDataFormatError:
      return "Data not in correct format in file ";
    case kLineTooLong:
      return "Line too long in file ";
    default:
      return "FILE ERROR ";
  }
}

bool ReportFileError(TextFile& console, const TextFile& file) {
  if (FileStatusOk(file)) return true;
  console.WriteLine(FileErrorMessage(file.status()));
  // WriteLine has already ended the message's line; this second line end makes the empty line
  // below it.
  console.WriteLineEnd();
  return false;
}

}  // namespace console
