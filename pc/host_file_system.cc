#include "pc/host_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "pc/dos_names.h"

namespace pc {
namespace {

// The host path of a DOS name, or false (kBadName) for a name that cannot
// name a file.
bool HostPath(const std::string& name, std::string* path, FileError* error) {
  if (name.empty() || name.find('\0') != std::string::npos) {
    *error = FileError::kBadName;
    return false;
  }
  *path = ResolveDosName(name, HostFolders());
  return true;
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
  static bool Fail(FileError* error) {
    *error = FileErrorFromErrno(errno);
    return false;
  }

  int fd_;
};

}  // namespace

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

}  // namespace pc
