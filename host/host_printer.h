#ifndef HOST_HOST_PRINTER_H_
#define HOST_HOST_PRINTER_H_

#include <string>

#include "pc/file_error.h"
#include "pc/printer.h"

namespace pc {

// The programs' printer. Each print screen becomes two new files in a
// folder of the host: NAME.txt holds the screen as UTF-8 text (ScreenText),
// and NAME.svg holds its picture (ScreenSvg). NAME is "prtsc-" followed by a
// number of at least three digits. The number is the lowest one, counting
// from 001 (or from the one after this printer's last print), for which
// neither file exists. A print therefore never replaces a file, whether it
// belongs to another print or not.
//
// Each file is written whole under a temporary name in the folder, and it
// is registered with pc::RegisterTemporaryFile while it exists. It is then
// flushed to the disk and given its name in one step that fails when the
// name is taken (renameat2 with RENAME_NOREPLACE, or link and unlink where
// the file system does not support that flag). When another process takes
// the name meanwhile, the print moves on to the next number. A print that
// fails leaves neither file behind.
class HostPrinter : public Printer {
 public:
  explicit HostPrinter(std::string folder = ".");

  bool PrintScreen(const ScreenCopy& screen) override;

  // The NAME of the last print, "" before the first.
  const std::string& last_name() const { return last_name_; }
  // Why the last print failed (kNone after one that did not).
  FileError last_error() const { return last_error_; }

 private:
  // Writes contents into a new temporary file in the folder. *path receives
  // the file's path, and *slot its slot in the temporary file registry.
  bool WriteTemporary(const std::string& contents, std::string* path,
                      int* slot);
  // Gives the file at from the name to. Fails with *taken set when a file
  // named to already exists.
  bool Place(const std::string& from, const std::string& to, bool* taken);

  std::string folder_;
  int next_number_ = 1;
  int next_temporary_ = 0;
  std::string last_name_;
  FileError last_error_ = FileError::kNone;
};

}  // namespace pc

#endif  // HOST_HOST_PRINTER_H_
