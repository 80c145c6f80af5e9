#include "host/host_temporary_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <vector>

#include "host/host_file_error.h"
#include "host/temporary_files.h"
#include "pc/file_system.h"

namespace pc {
namespace {

// The length of "~" and eight hexadecimal digits.
constexpr size_t kSuffixLength = kTemporarySuffixLength;
constexpr int kTries = 100;

// Blocks every signal except those of the process's own faults, which the
// kernel delivers anyway, for as long as the object lives. A signal that
// would end the process therefore takes effect only once the new file is
// registered for removal.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    for (int sig :
         {SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGSEGV, SIGSYS}) {
      sigdelset(&all, sig);
    }
    pthread_sigmask(SIG_BLOCK, &all, &before_);
  }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;
  ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

 private:
  sigset_t before_;
};

// Takes an open file description lock on the whole file without waiting.
// Returns 0, or the errno of the refusal.
int LockWhole(int fd) {
  struct flock range = {};
  range.l_type = F_WRLCK;
  range.l_whence = SEEK_SET;
  while (::fcntl(fd, F_OFD_SETLK, &range) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

bool Fail(int err, FileError* error) {
  *error = FileErrorFromErrno(err);
  return false;
}

// Returns folder as an absolute path. The registry unlinks files by path
// from a signal handler, and an absolute path works whatever the current
// folder is at that time.
std::string AbsoluteFolder(const std::string& folder) {
  if (!folder.empty() && folder[0] == '/') return folder;
  char cwd[PATH_MAX];
  if (::getcwd(cwd, sizeof cwd) == nullptr) return folder;
  return std::string(cwd) + "/" + folder;
}

std::string RandomSuffix(std::mt19937_64& random) {
  char suffix[kSuffixLength + 1];
  std::snprintf(suffix, sizeof suffix, "~%08x",
                static_cast<unsigned>(random() & 0xFFFFFFFFu));
  return suffix;
}

// Gives the file the permissions of like. The owner is set first, because
// changing it may clear the set-ID bits of the mode. When this process may
// not give the file that owner, the file keeps its current owner.
bool CopyPermissions(int fd, const struct stat* like, FileError* error) {
  if (like == nullptr) return true;
  if (::fchown(fd, like->st_uid, like->st_gid) != 0 &&
      ::fchown(fd, static_cast<uid_t>(-1), like->st_gid) != 0) {
    // This process is not allowed to change the owner.
  }
  if (::fchmod(fd, like->st_mode & 07777) != 0) return Fail(errno, error);
  return true;
}

// Gives the file open on fd, which has no name yet, the name path. Falls
// back to /proc when the process lacks the capability that AT_EMPTY_PATH
// needs. Returns 0, or the errno of the failure.
int LinkUnnamed(int fd, const std::string& path) {
  if (::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) return 0;
  if (errno != ENOENT) return errno;
  char proc[64];
  std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
  if (::linkat(AT_FDCWD, proc, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) ==
      0) {
    return 0;
  }
  return errno;
}

bool SameInode(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Stores fd in *made, together with the descriptor that holds the lock.
// That descriptor is a second one on the same open file description, so
// the lock outlives the caller's close of fd.
void TakeOwnership(int fd, bool locked, OwnedTemporary* made) {
  made->fd = fd;
  made->owner_fd = locked ? ::fcntl(fd, F_DUPFD_CLOEXEC, 3) : -1;
}

// Makes the file without O_TMPFILE: the file gets its name at once and is
// locked right after. Returns 1 when the file is made, 0 when another name
// should be tried, and -1 on failure.
int CreateNamed(const std::string& path, const std::string& absolute,
                const struct stat* like, OwnedTemporary* made,
                FileError* error) {
  int fd;
  int slot = -1;
  {
    SignalsHeld held;
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                0666);
    if (fd >= 0) slot = RegisterTemporaryFile(absolute);
  }
  if (fd < 0) {
    if (errno == EEXIST) return 0;
    Fail(errno, error);
    return -1;
  }
  auto give_up = [&](FileError why) {
    ::close(fd);
    ::unlink(path.c_str());
    ReleaseTemporaryFile(slot);
    *error = why;
  };
  if (slot < 0) {
    give_up(FileError::kFileSystem);
    return -1;
  }
  const bool locked = LockWhole(fd) == 0;
  struct stat open_st, named_st;
  if (locked &&
      (::fstat(fd, &open_st) != 0 || ::stat(path.c_str(), &named_st) != 0 ||
       !SameInode(open_st, named_st))) {
    // Another run's sweep removed the file before it was locked, so a new
    // one must be made.
    ::close(fd);
    ReleaseTemporaryFile(slot);
    return 0;
  }
  if (!CopyPermissions(fd, like, error)) {
    give_up(*error);
    return -1;
  }
  TakeOwnership(fd, locked, made);
  made->path = path;
  made->slot = slot;
  return 1;
}

}  // namespace

bool CreateOwnedTemporary(const std::string& folder, const std::string& base,
                          const struct stat* like, std::mt19937_64& random,
                          OwnedTemporary* made, FileError* error) {
  const std::string absolute = AbsoluteFolder(folder);
  int fd = ::open(folder.empty() ? "." : folder.c_str(),
                  O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
  if (fd >= 0) {
    const bool locked = LockWhole(fd) == 0;
    if (!CopyPermissions(fd, like, error)) {
      ::close(fd);
      return false;
    }
    for (int tries = 0; tries < kTries; ++tries) {
      const std::string suffix = RandomSuffix(random);
      const std::string path = folder + base + suffix;
      int linked;
      int slot = -1;
      {
        SignalsHeld held;
        linked = LinkUnnamed(fd, path);
        if (linked == 0) slot = RegisterTemporaryFile(absolute + base + suffix);
      }
      if (linked == EEXIST) continue;
      if (linked == ENOENT) break;  // it cannot be named: use the other way
      if (linked != 0) {
        ::close(fd);
        return Fail(linked, error);
      }
      if (slot < 0) {
        ::unlink(path.c_str());
        ::close(fd);
        *error = FileError::kFileSystem;
        return false;
      }
      TakeOwnership(fd, locked, made);
      made->path = path;
      made->slot = slot;
      return true;
    }
    ::close(fd);
  } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
    // This is a real refusal (no folder, no permission, no space), which the
    // other way would meet too.
    return Fail(errno, error);
  }
  for (int tries = 0; tries < kTries; ++tries) {
    const std::string suffix = RandomSuffix(random);
    const int done = CreateNamed(folder + base + suffix,
                                 absolute + base + suffix, like, made, error);
    if (done > 0) return true;
    if (done < 0) return false;
  }
  *error = FileError::kFileSystem;
  return false;
}

void RemoveLeftovers(const std::string& folder, const std::string& base) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return;
  std::vector<std::string> found;
  while (const struct dirent* entry = ::readdir(dir)) {
    if (IsTemporaryNameOf(entry->d_name, base)) found.push_back(entry->d_name);
  }
  ::closedir(dir);
  for (const std::string& name : found) {
    const std::string path = folder + name;
    const int fd = ::open(
        path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) continue;
    struct stat open_st, named_st;
    // Once this process holds the lock, no one else can take the file for
    // theirs. The name is then checked to still lead to the file.
    if (::fstat(fd, &open_st) == 0 && S_ISREG(open_st.st_mode) &&
        LockWhole(fd) == 0 && ::lstat(path.c_str(), &named_st) == 0 &&
        SameInode(open_st, named_st)) {
      ::unlink(path.c_str());
    }
    ::close(fd);
  }
}

}  // namespace pc
