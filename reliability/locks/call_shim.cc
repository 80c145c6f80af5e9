// A shared library for LD_PRELOAD that makes selected system calls of a
// program answer as another system would. The shell tests use it to create
// situations that they cannot create otherwise. An environment variable
// switches on each behaviour:
//   DOSUTILS_SHIM_LOCK_ERRNO=ENOLCK|EINVAL|ENOSYS
//       Every fcntl lock command fails with that errno, as on NFS without a
//       lock daemon (ENOLCK) or on a kernel without open file description
//       locks (EINVAL).
//   DOSUTILS_SHIM_NO_TMPFILE=1
//       open(2) with O_TMPFILE fails with EOPNOTSUPP, as on a file system
//       that cannot create a file without a name.
//   DOSUTILS_SHIM_SIGNAL_AFTER_CREATE=N
//       Signal N is raised just after a file whose name contains "~" gets
//       that name (by linkat, or by open with O_CREAT and O_EXCL). This is
//       the moment when a save's new file exists but may not yet be
//       registered for removal.
// The library uses only the C library, and it is built without sanitizers.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <cerrno>

namespace {

template <typename F>
F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

int LockErrno() {
  const char* name = getenv("DOSUTILS_SHIM_LOCK_ERRNO");
  if (name == nullptr) return 0;
  if (strcmp(name, "ENOLCK") == 0) return ENOLCK;
  if (strcmp(name, "EINVAL") == 0) return EINVAL;
  if (strcmp(name, "ENOSYS") == 0) return ENOSYS;
  return 0;
}

bool IsLockCommand(int cmd) {
  return cmd == F_SETLK || cmd == F_SETLKW || cmd == F_GETLK ||
         cmd == F_OFD_SETLK || cmd == F_OFD_SETLKW || cmd == F_OFD_GETLK;
}

void SignalAfterCreate(const char* path) {
  const char* sig = getenv("DOSUTILS_SHIM_SIGNAL_AFTER_CREATE");
  if (sig == nullptr || path == nullptr || strchr(path, '~') == nullptr) {
    return;
  }
  raise(atoi(sig));
}

bool NoTmpfile(int flags) {
  return (flags & O_TMPFILE) == O_TMPFILE &&
         getenv("DOSUTILS_SHIM_NO_TMPFILE") != nullptr;
}

using FcntlFn = int (*)(int, int, ...);
using OpenFn = int (*)(const char*, int, ...);
using OpenAtFn = int (*)(int, const char*, int, ...);
using LinkAtFn = int (*)(int, const char*, int, const char*, int);

int Fcntl(const char* real, int fd, int cmd, void* arg) {
  if (IsLockCommand(cmd)) {
    if (const int err = LockErrno(); err != 0) {
      errno = err;
      return -1;
    }
  }
  return Next<FcntlFn>(real)(fd, cmd, arg);
}

int Open(const char* real, const char* path, int flags, mode_t mode) {
  if (NoTmpfile(flags)) {
    errno = EOPNOTSUPP;
    return -1;
  }
  const int fd = Next<OpenFn>(real)(path, flags, mode);
  if (fd >= 0 && (flags & O_CREAT) && (flags & O_EXCL)) SignalAfterCreate(path);
  return fd;
}

int OpenAt(const char* real, int dir, const char* path, int flags,
           mode_t mode) {
  if (NoTmpfile(flags)) {
    errno = EOPNOTSUPP;
    return -1;
  }
  const int fd = Next<OpenAtFn>(real)(dir, path, flags, mode);
  if (fd >= 0 && (flags & O_CREAT) && (flags & O_EXCL)) SignalAfterCreate(path);
  return fd;
}

mode_t ModeOf(int flags, va_list ap) {
  if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
    return static_cast<mode_t>(va_arg(ap, int));
  }
  return 0;
}

}  // namespace

extern "C" {

int fcntl(int fd, int cmd, ...) {
  va_list ap;
  va_start(ap, cmd);
  void* arg = va_arg(ap, void*);
  va_end(ap);
  return Fcntl("fcntl", fd, cmd, arg);
}

int fcntl64(int fd, int cmd, ...) {
  va_list ap;
  va_start(ap, cmd);
  void* arg = va_arg(ap, void*);
  va_end(ap);
  return Fcntl("fcntl64", fd, cmd, arg);
}

int open(const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  const mode_t mode = ModeOf(flags, ap);
  va_end(ap);
  return Open("open", path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  const mode_t mode = ModeOf(flags, ap);
  va_end(ap);
  return Open("open64", path, flags, mode);
}

int openat(int dir, const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  const mode_t mode = ModeOf(flags, ap);
  va_end(ap);
  return OpenAt("openat", dir, path, flags, mode);
}

int openat64(int dir, const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  const mode_t mode = ModeOf(flags, ap);
  va_end(ap);
  return OpenAt("openat64", dir, path, flags, mode);
}

int linkat(int from_dir, const char* from, int to_dir, const char* to,
           int flags) {
  const int done = Next<LinkAtFn>("linkat")(from_dir, from, to_dir, to, flags);
  if (done == 0) SignalAfterCreate(to);
  return done;
}

}  // extern "C"
