#ifndef PC_FILE_ERROR_H_
#define PC_FILE_ERROR_H_

#include <cstdint>

namespace pc {

// The emulated DOS reports every failed file operation as one of these
// codes. The numbering is the one the DOS programs' runtime uses for its
// file status, so a program can store the code as it comes.
enum class FileError : uint8_t {
  kNone = 0,
  kHardData = 1,  // the device reported a data error (EIO)
  kDeviceName = 2,
  kOperation = 3,   // counted as success by the programs
  kFileSystem = 4,  // any host failure without a closer code
  kOffline = 5,     // the drive is not ready: it has no disk (no folder)
  kLostFile = 6,
  kBadName = 7,        // the name cannot name a file
  kDeviceFull = 8,     // no space left
  kUnknownDevice = 9,  // a device, FIFO or socket where a file was wanted
  kNotFound = 10,
  kProtected = 11,  // no permission, read-only medium, or a directory
  kInUse = 12,
  kNotOpen = 13,
  kDataFormat = 14,
  kLineTooLong = 15,
};

// Host errno to file code, the one place where errno is interpreted:
//   ENOENT ENOTDIR                      -> kNotFound (10)
//   ENAMETOOLONG EINVAL ELOOP EILSEQ     -> kBadName (7)
//   ENOSPC EDQUOT EFBIG                  -> kDeviceFull (8)
//   EACCES EPERM EROFS EISDIR            -> kProtected (11)
//   EBUSY ETXTBSY EEXIST                 -> kInUse (12)
//   EIO                                  -> kHardData (1)
//   ENXIO ENODEV                         -> kUnknownDevice (9)
//   ENOMEDIUM                            -> kOffline (5): a drive without
//                                           its disk, as DOS's "not ready"
//   EBADF                                -> kNotOpen (13)
//   anything else (EMFILE, ENOMEM, ...)  -> kFileSystem (4)
FileError FileErrorFromErrno(int err);

// The same for a failed lock (fcntl), where two answers mean something of
// their own:
//   EAGAIN EACCES                        -> kInUse (12): another holds a
//                                           lock on the range, as DOS's
//                                           lock violation
//   ENOLCK EINVAL ENOSYS EOPNOTSUPP      -> kOperation (3): the file system
//                                           cannot lock (a network file
//                                           system without a lock daemon,
//                                           or a kernel without open file
//                                           description locks), as DOS
//                                           without file sharing answers
//   anything else                        -> as FileErrorFromErrno
FileError FileErrorFromLockErrno(int err);

}  // namespace pc

#endif  // PC_FILE_ERROR_H_
