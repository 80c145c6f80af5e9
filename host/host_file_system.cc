#include "host/host_file_system.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "host/host_file_error.h"
#include "host/host_folders.h"
#include "host/host_temporary_files.h"
#include "host/temporary_files.h"
#include "pc/dos_names.h"

namespace pc {
namespace {

// Finds the host path of a DOS name. Fails with kBadName for a name that
// cannot name a file.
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
  info.changed = static_cast<uint64_t>(st.st_ctim.tv_sec) * 1000000000u +
                 static_cast<uint64_t>(st.st_ctim.tv_nsec);
  return info;
}

// Returns the error that refuses a file of this kind, or kNone for a regular
// file.
FileError KindError(mode_t mode) {
  if (S_ISREG(mode)) return FileError::kNone;
  if (S_ISDIR(mode)) return FileError::kProtected;
  return FileError::kUnknownDevice;
}

// Splits path into its folder, with the final "/" ("" for the current
// folder), and the rest.
void SplitPath(const std::string& path, std::string* folder,
               std::string* base) {
  const size_t slash = path.rfind('/');
  *folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  *base = slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows a chain of symbolic links that ends at a name which does not exist
// yet. The links are followed one at a time, as the kernel would follow
// them, and no more of them than the kernel follows (40). *target receives
// the path of that last name, so that the file can be created there as
// editors create it. Fails (ELOOP) for a chain that goes round, and also
// fails when a link cannot be read.
bool FollowDanglingLink(const std::string& path, std::string* target,
                        FileError* error) {
  std::string at = path;
  for (int hops = 0; hops < 40; ++hops) {
    char text[4096];
    const ssize_t n = ::readlink(at.c_str(), text, sizeof text);
    if (n < 0 || static_cast<size_t>(n) >= sizeof text) {
      return FailWithErrno(error);
    }
    const std::string to(text, static_cast<size_t>(n));
    std::string folder, base;
    SplitPath(at, &folder, &base);
    at = !to.empty() && to[0] == '/' ? to : folder + to;
    struct stat st;
    if (::lstat(at.c_str(), &st) != 0) {
      if (errno != ENOENT) return FailWithErrno(error);
      *target = at;
      return true;
    }
    if (!S_ISLNK(st.st_mode)) break;
  }
  *error = FileErrorFromErrno(ELOOP);
  return false;
}

// Finds the file that a replacement of path is for: path itself, or the
// file that a symbolic link at path leads to, so that the link is kept.
// This includes a link that leads to a name which does not exist yet: the
// file then gets that name.
bool FollowLink(const std::string& path, std::string* target,
                FileError* error) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
    *target = path;
    return true;
  }
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) {
    if (errno == ENOENT) return FollowDanglingLink(path, target, error);
    return FailWithErrno(error);
  }
  *target = real;
  std::free(real);
  return true;
}

// Syncs folder, since a rename reaches the medium only with its folder.
// When the folder cannot be synced, nothing is lost but the guarantee that
// the rename survives a crash.
void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(),
                  O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Refuses a replacement of the file at path unless the file is missing or
// is a regular file that this process may write. *exists tells which case
// applies, and when the file exists, *old holds its description.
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

// Renames from to to, as rename(2) does, but fails with EEXIST when to
// exists, checking and renaming in one step. This uses renameat2 with
// RENAME_NOREPLACE or, where the file system does not support that flag, a
// hard link followed by the removal of the old name.
bool RenameIfFree(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(),
                  RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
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
  // Sets or clears an open file description lock. The lock belongs to this
  // descriptor, not to the process, so another open file in this process is
  // refused too. The call never waits.
  bool SetLock(short type, uint32_t offset, uint32_t length, FileError* error) {
    if (!CheckOpen(error)) return false;
    struct flock range = {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = static_cast<off_t>(offset);
    range.l_len = static_cast<off_t>(length);
    while (::fcntl(fd_, F_OFD_SETLK, &range) != 0) {
      if (errno == EINTR) continue;
      *error = FileErrorFromLockErrno(errno);
      return false;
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
  for (const auto& [path, temporary] : temporaries_) {
    ::unlink(path.c_str());
    ReleaseTemporaryFile(temporary.slot);
    if (temporary.owner_fd >= 0) ::close(temporary.owner_fd);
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
  ReleaseTemporaryFile(it->second.slot);
  // The lock goes away with the last descriptor of its open file
  // description.
  if (it->second.owner_fd >= 0) ::close(it->second.owner_fd);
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
    *error = FileError::kProtected;  // a folder, as opening it would report
    return nullptr;
  }
  bool exists;
  struct stat old;
  if (!MayReplace(path, &exists, &old, error)) return nullptr;

  // Keeps NAME~XXXXXXXX within the host's limit of 255 bytes for a name.
  constexpr size_t kSuffix = 9;
  constexpr size_t kNameMax = 255;
  if (base.size() > kNameMax - kSuffix) base.resize(kNameMax - kSuffix);
  // The generator is seeded at its first use, not at the start of every run.
  if (!seeded_) {
    std::random_device device;
    std::seed_seq seed{device(), device(), static_cast<unsigned>(::getpid())};
    random_.seed(seed);
    seeded_ = true;
  }
  RemoveLeftovers(folder, base);
  OwnedTemporary made;
  if (!CreateOwnedTemporary(folder, base, exists ? &old : nullptr, random_,
                            &made, error)) {
    return nullptr;
  }
  temporaries_[made.path] = Temporary{made.slot, made.owner_fd};
  *created = made.path;
  return std::make_unique<HostFile>(made.fd);
}

bool HostFileSystem::Rename(const std::string& from, const std::string& to,
                            FileError* error) {
  return Replace(from, to, /*no_replace=*/false, error);
}

bool HostFileSystem::RenameNoReplace(const std::string& from,
                                     const std::string& to, FileError* error) {
  return Replace(from, to, /*no_replace=*/true, error);
}

bool HostFileSystem::Replace(const std::string& from, const std::string& to,
                             bool no_replace, FileError* error) {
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
  if (no_replace && exists) {
    *error = FileError::kInUse;
    return false;
  }
  if (!(no_replace ? RenameIfFree(from_path, to_path)
                   : ::rename(from_path.c_str(), to_path.c_str()) == 0)) {
    return FailWithErrno(error);
  }
  Release(from_path);
  std::string folder, base;
  SplitPath(to_path, &folder, &base);
  SyncFolder(folder);
  return true;
}

}  // namespace pc
