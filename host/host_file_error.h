#ifndef HOST_HOST_FILE_ERROR_H_
#define HOST_HOST_FILE_ERROR_H_

#include "pc/file_error.h"

namespace pc {

// Maps a host errno value to a file error code. This is the only place
// where errno values are interpreted:
//   ENOENT ENOTDIR                      -> kNotFound (10)
//   ENAMETOOLONG EINVAL ELOOP EILSEQ     -> kBadName (7)
//   ENOSPC EDQUOT EFBIG                  -> kDeviceFull (8)
//   EACCES EPERM EROFS EISDIR            -> kProtected (11)
//   EBUSY ETXTBSY EEXIST                 -> kInUse (12)
//   EIO                                  -> kHardData (1)
//   ENXIO ENODEV                         -> kUnknownDevice (9)
//   ENOMEDIUM                            -> kOffline (5): a drive without
//                                           its disk, the counterpart of
//                                           DOS's "not ready"
//   EBADF                                -> kNotOpen (13)
//   anything else (EMFILE, ENOMEM, ...)  -> kFileSystem (4)
FileError FileErrorFromErrno(int err);

// Does the same for a failed lock (fcntl), where two groups of errno values
// have a meaning of their own:
//   EAGAIN EACCES                        -> kInUse (12): another holder has
//                                           a lock on the range, the
//                                           counterpart of DOS's lock
//                                           violation
//   ENOLCK EINVAL ENOSYS EOPNOTSUPP      -> kOperation (3): the file system
//                                           cannot lock (a network file
//                                           system without a lock daemon,
//                                           or a kernel without open file
//                                           description locks), which is
//                                           what DOS answers without file
//                                           sharing
//   anything else                        -> as FileErrorFromErrno
FileError FileErrorFromLockErrno(int err);

}  // namespace pc

#endif  // HOST_HOST_FILE_ERROR_H_
