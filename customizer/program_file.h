#ifndef CUSTOMIZER_PROGRAM_FILE_H_
#define CUSTOMIZER_PROGRAM_FILE_H_

#include <string>

#include "pc/dos.h"

namespace customizer {

// The viewer's file, open for update (or for reading only, with --show)
// under the name that it was opened by. The file is closed at the latest
// when this object is destroyed, however the run ends.
class ProgramFile {
 public:
  explicit ProgramFile(pc::Dos& dos) : dos_(dos) {}
  ProgramFile(const ProgramFile&) = delete;
  ProgramFile& operator=(const ProgramFile&) = delete;
  ~ProgramFile() { close(); }

  bool open(const std::string& name,
            pc::OpenMode mode = pc::OpenMode::kUpdate) {
    pc::FileError error;
    name_ = name;
    is_open_ = dos_.Open(name, mode, &handle_, &error);
    return is_open_;
  }
  // Returns false when closing reports that written data may be lost.
  bool close() {
    if (!is_open_) return true;
    is_open_ = false;
    pc::FileError error;
    return dos_.Close(handle_, &error);
  }
  pc::Dos& dos() const { return dos_; }
  int handle() const { return handle_; }
  const std::string& name() const { return name_; }

 private:
  pc::Dos& dos_;
  std::string name_;
  int handle_ = -1;
  bool is_open_ = false;
};

}  // namespace customizer

#endif  // CUSTOMIZER_PROGRAM_FILE_H_
