#ifndef HOST_HOST_FILE_ERROR_H_
#define HOST_HOST_FILE_ERROR_H_

#include "pc/file_error.h"

namespace pc {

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

#endif  // HOST_HOST_FILE_ERROR_H_
