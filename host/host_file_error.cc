/*
 * Turns errno values into the program's file error codes by two switches; the one for locks picks
 * out the values that mean something else there and passes the rest to the general one.
 */
#include "host/host_file_error.h"

#include <cerrno>

namespace pc {

FileError FileErrorFromErrno(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
      return FileError::kNotFound;
    case ENAMETOOLONG:
    case EINVAL:
    case ELOOP:
    case EILSEQ:
      return FileError::kBadName;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return FileError::kDeviceFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return FileError::kProtected;
    case EBUSY:
    case ETXTBSY:
    case EEXIST:
      return FileError::kInUse;
    case EIO:
      return FileError::kHardData;
    case ENXIO:
    case ENODEV:
      return FileError::kUnknownDevice;
    case ENOMEDIUM:
      return FileError::kOffline;
    case EBADF:
      return FileError::kNotOpen;
    default:
      return FileError::kFileSystem;
  }
}

FileError FileErrorFromLockErrno(int err) {
  switch (err) {
    case EAGAIN:
    // Caught here because the general switch would make it kProtected, and callers could not tell
    // a held lock from a forbidden file.
    case EACCES:
      return FileError::kInUse;
    case ENOLCK:
    case EINVAL:
    case ENOSYS:
    case EOPNOTSUPP:
      return FileError::kOperation;
    default:
      return FileErrorFromErrno(err);
  }
}

}  // namespace pc
