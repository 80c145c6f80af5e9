#ifndef HOST_HOST_PRINTER_H_
#define HOST_HOST_PRINTER_H_

#include <string>

#include "pc/file_error.h"
#include "pc/printer.h"

namespace pc {

// The printer of the programs: each print screen becomes two new files in
// a folder of the host, NAME.txt with the screen as UTF-8 text
// (ScreenText) and NAME.svg with its picture (ScreenSvg). NAME is
// "prtsc-" and a number of at least three digits, the lowest from 001 on
// (or after this printer's last print) for which neither file exists, so
// that a print never replaces a file, another print's neither.
//
// Each file is written whole under a temporary name in the folder
// (registered with pc::RegisterTemporaryFile while it exists), flushed to
// the disk, and then given its name in one step that fails when the name
// is taken (renameat2 with RENAME_NOREPLACE, or link and unlink where the
// file system lacks it); a name taken meanwhile by another process moves
// the print on to the next number. A print that fails leaves neither file.
class HostPrinter : public Printer {
 public:
  explicit HostPrinter(std::string folder = ".");

  bool PrintScreen(const ScreenCopy& screen) override;

  // The NAME of the last print, "" before the first.
  const std::string& last_name() const { return last_name_; }
  // Why the last print failed (kNone after one that did not).
  FileError last_error() const { return last_error_; }

 private:
  // Writes contents into a new temporary file in the folder; *path is
  // its path, and *slot its slot in the temporary file registry.
  bool WriteTemporary(const std::string& contents, std::string* path,
                      int* slot);
  // Gives the file at from the name to, unless to exists (*taken).
  bool Place(const std::string& from, const std::string& to, bool* taken);

  std::string folder_;
  int next_number_ = 1;
  int next_temporary_ = 0;
  std::string last_name_;
  FileError last_error_ = FileError::kNone;
};

}  // namespace pc

#endif  // HOST_HOST_PRINTER_H_
