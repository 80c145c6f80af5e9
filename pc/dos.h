#ifndef PC_DOS_H_
#define PC_DOS_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "pc/file_error.h"
#include "pc/file_system.h"

namespace pc {

class FrontEnd;

// DOS file services by handle, over a FileSystem. Handles 0, 1 and 2 are
// standard input, output and error; writing to 1 or 2 goes to the front
// end. Opened files get handles from 5 on. Names are DOS names: the file
// system finds them on the host by the rule of pc/dos_names.h.
//
// The device NUL is DOS's own: a name whose last path part is "NUL", in any
// letter case and with or without an extension ("nul", "NUL.TXT",
// "dir/Nul.x"), opens without touching the file system. It reads as an empty
// file, takes every write, and deleting it does nothing and succeeds; it is
// described as an empty file with device and inode 0.
//
// Every operation that can fail returns false and stores the reason in
// *error (left alone on success).
class Dos {
 public:
  static constexpr int kStdin = 0;
  static constexpr int kStdout = 1;
  static constexpr int kStderr = 2;

  Dos(FileSystem& files, FrontEnd& front_end);
  ~Dos();

  static bool IsNulDevice(const std::string& name);

  bool Open(const std::string& name, OpenMode mode, int* handle,
            FileError* error);
  bool Seek(int handle, uint32_t offset, FileError* error);
  // Reads up to count bytes; *got < count only at the end of the file.
  bool Read(int handle, uint8_t* buffer, size_t count, size_t* got,
            FileError* error);
  // Writes all count bytes or fails.
  bool Write(int handle, const uint8_t* data, size_t count, FileError* error);
  bool Write(int handle, const std::string& text, FileError* error);
  // Standard output or error (handle 1 or 2) on the console device: the PC
  // characters shown in a PC attribute, as a console driver with colours
  // shows them. On a file or a pipe they are written plain.
  bool WriteInAttribute(int handle, const std::string& text, uint8_t attribute,
                        FileError* error);

  // IOCTL get device information (INT 21h AX=4400h). A character device has
  // kCharacterDevice set: the console (a standard handle on the user's
  // terminal) with kConsoleInput and kConsoleOutput, NUL with kNulDevice.
  // A file has it clear and its drive (2, C:) in bits 0 to 5.
  static constexpr uint16_t kConsoleInput = 0x0001;
  static constexpr uint16_t kConsoleOutput = 0x0002;
  static constexpr uint16_t kNulDevice = 0x0004;
  static constexpr uint16_t kCharacterDevice = 0x0080;
  bool DeviceInformation(int handle, uint16_t* info, FileError* error);
  // Makes everything written reach the medium.
  bool Commit(int handle, FileError* error);
  // Describes the open file as it is now, or the file that name stands for
  // now; two descriptions tell whether they are the same file (SameFile).
  bool Stat(int handle, FileInfo* info, FileError* error);
  bool Stat(const std::string& name, FileInfo* info, FileError* error);
  // Frees the handle, also when closing fails.
  bool Close(int handle, FileError* error);
  bool Delete(const std::string& name, FileError* error);

  int open_files() const { return static_cast<int>(files_.size()); }
  // Closes every file still open, as DOS does at program end.
  void CloseAll();

 private:
  // nullptr for the NUL device.
  bool Find(int handle, File** file, FileError* error);

  FileSystem& file_system_;
  FrontEnd& front_end_;
  std::map<int, std::unique_ptr<File>> files_;
};

}  // namespace pc

#endif  // PC_DOS_H_
