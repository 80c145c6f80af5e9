#ifndef PC_FILE_ERROR_H_
#define PC_FILE_ERROR_H_

#include <cstdint>

namespace pc {

// The emulated DOS reports every failed file operation as one of these
// codes. The numbers are those that the DOS programs' runtime uses for its
// file status, so a program can store a code without translating it.
enum class FileError : uint8_t {
  kNone = 0,
  kHardData = 1,  // the device reported a data error (EIO)
  kDeviceName = 2,
  kOperation = 3,   // the programs count this code as success
  kFileSystem = 4,  // any host failure without a more specific code
  kOffline = 5,     // the drive is not ready: it has no disk (no folder)
  kLostFile = 6,
  kBadName = 7,        // the name cannot name a file
  kDeviceFull = 8,     // no space left
  kUnknownDevice = 9,  // a device, FIFO or socket was found, not a file
  kNotFound = 10,
  kProtected = 11,  // no permission, read-only medium, or a directory
  kInUse = 12,
  kNotOpen = 13,
  kDataFormat = 14,
  kLineTooLong = 15,
};

}  // namespace pc

#endif  // PC_FILE_ERROR_H_
