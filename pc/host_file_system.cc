#include "pc/host_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "pc/dos_names.h"
#include "pc/temporary_files.h"

namespace pc {
namespace {

// The host path of a DOS name, or false (kBadName) for a name that cannot
// name a file.
bool DosPath(const std::string& name, std::string* path, FileError* error) {
  if (name.empty() || name.find('\0') != std::string::npos) {
    *error = FileError::kBadName;
    return false;
  }
  *path = ResolveDosName(name, HostFolders());
  return true;
}

bool FailWithErrno(FileError* error) {
  *error = FileErrorFromErrno(errno);
  return false;
}

FileInfo InfoOf(const struct stat& st) {
  FileInfo info;
  info.device = static_cast<uint64_t>(st.st_dev);
  info.inode = static_cast<uint64_t>(st.st_ino);
  info.size = static_cast<uint64_t>(st.st_size);
  return info;
}

// Why a file of this kind is refused; kNone for a regular file.
FileError KindError(mode_t mode) {
  if (S_ISREG(mode)) return FileError::kNone;
  if (S_ISDIR(mode)) return FileError::kProtected;
  return FileError::kUnknownDevice;
}

// The file that a replacement of path is for: path itself, or the file
// that a symbolic link at path leads to, so that the link is kept.
bool FollowLink(const std::string& path, std::string* target,
                FileError* error) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
    *target = path;
    return true;
  }
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return FailWithErrno(error);
  *target = real;
  std::free(real);
  return true;
}

// path's folder with its final "/" ("" for the current folder), and the
// rest.
void SplitPath(const std::string& path, std::string* folder,
               std::string* base) {
  const size_t slash = path.rfind('/');
  *folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  *base = slash == std::string::npos ? path : path.substr(slash + 1);
}

// A rename reaches the medium with its folder; nothing is lost when the
// folder cannot be synced, only the guarantee over a crash.
void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(),
                  O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The registry unlinks by path from a signal handler: an absolute one
// keeps working whatever the current folder is then.
std::string Absolute(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char cwd[PATH_MAX];
  if (::getcwd(cwd, sizeof cwd) == nullptr) return path;
  return std::string(cwd) + "/" + path;
}

// Refuses a replacement of the file at path unless it is missing or a
// regular file this process may write; *exists tells which, and *old
// holds its description then.
bool MayReplace(const std::string& path, bool* exists, struct stat* old,
                FileError* error) {
  *exists = ::stat(path.c_str(), old) == 0;
  if (!*exists) {
    if (errno == ENOENT) return true;
    return FailWithErrno(error);
  }
  if (FileError kind = KindError(old->st_mode); kind != FileError::kNone) {
    *error = kind;
    return false;
  }
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
    return FailWithErrno(error);
  }
  return true;
}

class HostFile : public File {
 public:
  explicit HostFile(int fd) : fd_(fd) {}
  ~HostFile() override {
    if (fd_ >= 0) ::close(fd_);
  }

  bool Seek(uint32_t offset, FileError* error) override {
    if (!CheckOpen(error)) return false;
    if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) == -1) {
      return Fail(error);
    }
    return true;
  }

  bool Read(uint8_t* buffer, size_t count, size_t* got,
            FileError* error) override {
    *got = 0;
    if (!CheckOpen(error)) return false;
    while (*got < count) {
      ssize_t n = ::read(fd_, buffer + *got, count - *got);
      if (n < 0) {
        if (errno == EINTR) continue;
        return Fail(error);
      }
      if (n == 0) break;
      *got += static_cast<size_t>(n);
    }
    return true;
  }

  bool Write(const uint8_t* data, size_t count, FileError* error) override {
    if (!CheckOpen(error)) return false;
    size_t done = 0;
    while (done < count) {
      ssize_t n = ::write(fd_, data + done, count - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        return Fail(error);
      }
      done += static_cast<size_t>(n);
    }
    return true;
  }

  bool ReadAt(uint32_t offset, uint8_t* buffer, size_t count, size_t* got,
              FileError* error) override {
    *got = 0;
    if (!CheckOpen(error)) return false;
    while (*got < count) {
      ssize_t n = ::pread(fd_, buffer + *got, count - *got,
                          static_cast<off_t>(offset + *got));
      if (n < 0) {
        if (errno == EINTR) continue;
        return Fail(error);
      }
      if (n == 0) break;
      *got += static_cast<size_t>(n);
    }
    return true;
  }

  bool WriteAt(uint32_t offset, const uint8_t* data, size_t count,
               FileError* error) override {
    if (!CheckOpen(error)) return false;
    size_t done = 0;
    while (done < count) {
      ssize_t n = ::pwrite(fd_, data + done, count - done,
                           static_cast<off_t>(offset + done));
      if (n < 0) {
        if (errno == EINTR) continue;
        return Fail(error);
      }
      done += static_cast<size_t>(n);
    }
    return true;
  }

  bool Lock(uint32_t offset, uint32_t length, FileError* error) override {
    return SetLock(F_WRLCK, offset, length, error);
  }

  bool Unlock(uint32_t offset, uint32_t length, FileError* error) override {
    return SetLock(F_UNLCK, offset, length, error);
  }

  bool Commit(FileError* error) override {
    if (!CheckOpen(error)) return false;
    if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) {
      return Fail(error);
    }
    return true;
  }

  bool Stat(FileInfo* info, FileError* error) override {
    if (!CheckOpen(error)) return false;
    struct stat st;
    if (::fstat(fd_, &st) != 0) return Fail(error);
    *info = InfoOf(st);
    return true;
  }

  bool Close(FileError* error) override {
    if (!CheckOpen(error)) return false;
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) return Fail(error);
    return true;
  }

 private:
  bool CheckOpen(FileError* error) const {
    if (fd_ >= 0) return true;
    *error = FileError::kNotOpen;
    return false;
  }
  // An open file description's lock: it belongs to this descriptor, not
  // to the process, so that another open file in this process waits too.
  bool SetLock(short type, uint32_t offset, uint32_t length, FileError* error) {
    if (!CheckOpen(error)) return false;
    struct flock range = {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = static_cast<off_t>(offset);
    range.l_len = static_cast<off_t>(length);
    while (::fcntl(fd_, F_OFD_SETLKW, &range) != 0) {
      if (errno != EINTR) return Fail(error);
    }
    return true;
  }
  static bool Fail(FileError* error) {
    *error = FileErrorFromErrno(errno);
    return false;
  }

  int fd_;
};

}  // namespace

HostFileSystem::HostFileSystem() = default;

HostFileSystem::~HostFileSystem() {
  for (const auto& [path, slot] : temporaries_) {
    ::unlink(path.c_str());
    ReleaseTemporaryFile(slot);
  }
}

bool HostFileSystem::HostPath(const std::string& name, std::string* path,
                              FileError* error) {
  if (temporaries_.count(name) != 0) {
    *path = name;
    return true;
  }
  return DosPath(name, path, error);
}

void HostFileSystem::Release(const std::string& path) {
  auto it = temporaries_.find(path);
  if (it == temporaries_.end()) return;
  ReleaseTemporaryFile(it->second);
  temporaries_.erase(it);
}

std::unique_ptr<File> HostFileSystem::Open(const std::string& name,
                                           OpenMode mode, FileError* error) {
  std::string path;
  if (!HostPath(name, &path, error)) return nullptr;
  // O_NONBLOCK keeps a FIFO from blocking the open; it is cleared once the
  // file is known to be regular. kCreate opens without O_TRUNC so that a
  // device or FIFO is refused before anything is done to it.
  int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  switch (mode) {
    case OpenMode::kRead:
      flags |= O_RDONLY;
      break;
    case OpenMode::kUpdate:
      flags |= O_RDWR;
      break;
    case OpenMode::kCreate:
      flags |= O_WRONLY | O_CREAT;
      break;
  }
  int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) {
    *error = FileErrorFromErrno(errno);
    return nullptr;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    *error = FileErrorFromErrno(errno);
    ::close(fd);
    return nullptr;
  }
  if (FileError kind = KindError(st.st_mode); kind != FileError::kNone) {
    *error = kind;
    ::close(fd);
    return nullptr;
  }
  if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 ||
      (mode == OpenMode::kCreate && ::ftruncate(fd, 0) != 0)) {
    *error = FileErrorFromErrno(errno);
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<HostFile>(fd);
}

bool HostFileSystem::Delete(const std::string& name, FileError* error) {
  std::string path;
  if (!HostPath(name, &path, error)) return false;
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    *error = FileErrorFromErrno(errno);
    return false;
  }
  if (FileError kind = KindError(st.st_mode); kind != FileError::kNone) {
    *error = kind == FileError::kUnknownDevice ? FileError::kProtected : kind;
    return false;
  }
  if (::unlink(path.c_str()) != 0) {
    *error = FileErrorFromErrno(errno);
    return false;
  }
  Release(path);
  return true;
}

bool HostFileSystem::Stat(const std::string& name, FileInfo* info,
                          FileError* error) {
  std::string path;
  if (!HostPath(name, &path, error)) return false;
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    *error = FileErrorFromErrno(errno);
    return false;
  }
  if (FileError kind = KindError(st.st_mode); kind != FileError::kNone) {
    *error = kind;
    return false;
  }
  *info = InfoOf(st);
  return true;
}

bool HostFileSystem::IsDirectory(const std::string& name) {
  std::string path;
  FileError error;
  struct stat st;
  return HostPath(name, &path, &error) && ::stat(path.c_str(), &st) == 0 &&
         S_ISDIR(st.st_mode);
}

std::unique_ptr<File> HostFileSystem::CreateBeside(const std::string& name,
                                                   std::string* created,
                                                   FileError* error) {
  std::string typed, path;
  if (!DosPath(name, &typed, error) || !FollowLink(typed, &path, error)) {
    return nullptr;
  }
  std::string folder, base;
  SplitPath(path, &folder, &base);
  if (base.empty() || base == "." || base == "..") {
    *error = FileError::kProtected;  // a folder, as opening it would say
    return nullptr;
  }
  bool exists;
  struct stat old;
  if (!MayReplace(path, &exists, &old, error)) return nullptr;

  // NAME~XXXXXXXX, within the host's limit of 255 bytes for a name.
  constexpr size_t kSuffix = 9;
  constexpr size_t kNameMax = 255;
  if (base.size() > kNameMax - kSuffix) base.resize(kNameMax - kSuffix);
  std::string temp;
  int fd = -1;
  // Seeded at the first use, not at the start of every run.
  if (!seeded_) {
    std::random_device device;
    std::seed_seq seed{device(), device(), static_cast<unsigned>(::getpid())};
    random_.seed(seed);
    seeded_ = true;
  }
  for (int tries = 0; fd < 0 && tries < 100; ++tries) {
    char suffix[kSuffix + 1];
    std::snprintf(suffix, sizeof suffix, "~%08x",
                  static_cast<unsigned>(random_() & 0xFFFFFFFFu));
    temp = folder + base + suffix;
    fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                0666);
    if (fd < 0 && errno != EEXIST) {
      FailWithErrno(error);
      return nullptr;
    }
  }
  if (fd < 0) {
    *error = FileError::kFileSystem;
    return nullptr;
  }
  auto give_up = [&](FileError why) {
    ::close(fd);
    ::unlink(temp.c_str());
    *error = why;
    return nullptr;
  };
  if (exists) {
    // The owner first: changing it may clear the set-ID bits of the mode.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 &&
        ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
      // Not allowed to this process: the new file stays its own.
    }
    if (::fchmod(fd, old.st_mode & 07777) != 0) {
      return give_up(FileErrorFromErrno(errno));
    }
  }
  const int slot = RegisterTemporaryFile(Absolute(temp));
  if (slot < 0) return give_up(FileError::kFileSystem);
  temporaries_[temp] = slot;
  *created = temp;
  return std::make_unique<HostFile>(fd);
}

bool HostFileSystem::Rename(const std::string& from, const std::string& to,
                            FileError* error) {
  std::string from_path, typed, to_path;
  if (!HostPath(from, &from_path, error)) return false;
  struct stat st;
  if (::lstat(from_path.c_str(), &st) != 0) return FailWithErrno(error);
  if (!S_ISREG(st.st_mode)) {
    *error = FileError::kProtected;
    return false;
  }
  if (!DosPath(to, &typed, error) || !FollowLink(typed, &to_path, error)) {
    return false;
  }
  bool exists;
  if (!MayReplace(to_path, &exists, &st, error)) return false;
  if (::rename(from_path.c_str(), to_path.c_str()) != 0) {
    return FailWithErrno(error);
  }
  Release(from_path);
  std::string folder, base;
  SplitPath(to_path, &folder, &base);
  SyncFolder(folder);
  return true;
}

}  // namespace pc
