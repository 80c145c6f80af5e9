/*
 * Saves a screen as a text and a picture that share one number. PrintScreen has WriteTemporary
 * write both files in full, then has Place give each its final name, so a final name never leads
 * to half-written contents. When either name is taken, the same two temporary files are tried
 * under the next number. Their registry slots are held until both names are given or the print is
 * given up. The helpers leave the cause of a failure in last_error_.
 */
#include "host/host_printer.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <utility>

#include "host/host_file_error.h"
#include "host/temporary_files.h"
#include "pc/screen_svg.h"

namespace pc {
namespace {

// Beyond this number a folder is taken to be full of prints.
constexpr int kLastNumber = 99999;

// Makes the path independent of later changes of the current folder. If getcwd fails, the path is
// returned as it came.
std::string Absolute(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char cwd[PATH_MAX];
  if (::getcwd(cwd, sizeof cwd) == nullptr) return path;
  return std::string(cwd) + "/" + path;
}

// write may take only part of the data, so each round goes on from done. On failure, errno still
// holds the cause.
bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

HostPrinter::HostPrinter(std::string folder) : folder_(std::move(folder)) {
  // The characters are appended rather than assigned, because g++ 12 warns
  // wrongly (-Wrestrict) about the copy that assigning a literal inlines.
  if (folder_.empty()) folder_.push_back('.');
  // File names are appended directly to folder_, so it must end in a slash: "out" becomes "out/"
  // and an empty folder becomes "./".
  if (folder_.back() != '/') folder_.push_back('/');
}

bool HostPrinter::WriteTemporary(const std::string& contents, std::string* path,
                                 int* slot) {
  int fd = -1;
  // The process ID and the counter keep names apart. If a file with the name exists anyway, O_EXCL
  // refuses it and the next counter value is tried, up to 100 times.
  for (int tries = 0; fd < 0 && tries < 100; ++tries) {
    char name[64];
    std::snprintf(name, sizeof name, ".prtsc-%ld-%d.tmp",
                  static_cast<long>(::getpid()), next_temporary_++);
    *path = folder_ + name;
    fd = ::open(path->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) {
      last_error_ = FileErrorFromErrno(errno);
      return false;
    }
  }
  if (fd < 0) {
    last_error_ = FileError::kFileSystem;
    return false;
  }
  *slot = RegisterTemporaryFile(Absolute(*path));
  // The contents must reach the disk before the file gets its final name, or a crash could leave
  // that name on incomplete data.
  const bool written = WriteAll(fd, contents) && ::fsync(fd) == 0;
  // close may overwrite errno, so the cause of a failed write or fsync is saved first.
  const int write_errno = errno;
  if (::close(fd) != 0 || !written) {
    last_error_ = FileErrorFromErrno(written ? errno : write_errno);
    ::unlink(path->c_str());
    ReleaseTemporaryFile(*slot);
    return false;
  }
  return true;
}

// A taken name is not recorded in last_error_, because the caller can go on to another number.
bool HostPrinter::Place(const std::string& from, const std::string& to,
                        bool* taken) {
  *taken = false;
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(),
                  RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno == EINVAL || errno == ENOSYS) {
    // The file system does not support the flag. A hard link, too, is made
    // only where the name is free.
    if (::link(from.c_str(), to.c_str()) == 0) {
      ::unlink(from.c_str());
      return true;
    }
  }
  // errno comes from link if the fallback ran, otherwise from renameat2; both report a taken name
  // as EEXIST.
  if (errno == EEXIST) {
    *taken = true;
    return false;
  }
  last_error_ = FileErrorFromErrno(errno);
  return false;
}

bool HostPrinter::PrintScreen(const ScreenCopy& screen) {
  last_error_ = FileError::kNone;
  std::string text_path, picture_path;
  int text_slot = -1, picture_slot = -1;
  if (!WriteTemporary(ScreenText(screen), &text_path, &text_slot)) return false;
  if (!WriteTemporary(ScreenSvg(screen), &picture_path, &picture_slot)) {
    ::unlink(text_path.c_str());
    ReleaseTemporaryFile(text_slot);
    return false;
  }
  auto give_up = [&] {
    ::unlink(text_path.c_str());
    ::unlink(picture_path.c_str());
    ReleaseTemporaryFile(text_slot);
    ReleaseTemporaryFile(picture_slot);
    return false;
  };
  // Three digits are a minimum: 7 gives "prtsc-007" and 1000 gives "prtsc-1000".
  for (int number = next_number_; number <= kLastNumber; ++number) {
    char name[32];
    std::snprintf(name, sizeof name, "prtsc-%03d", number);
    const std::string text_name = folder_ + name + ".txt";
    const std::string picture_name = folder_ + name + ".svg";
    bool taken;
    if (!Place(text_path, text_name, &taken)) {
      if (taken) continue;
      return give_up();
    }
    if (!Place(picture_path, picture_name, &taken)) {
      // Moves the text back to its temporary name, either for the next
      // number or to be removed.
      if (::rename(text_name.c_str(), text_path.c_str()) != 0) {
        ::unlink(text_name.c_str());
        if (taken) last_error_ = FileErrorFromErrno(errno);
        return give_up();
      }
      // The text is back under its temporary name here, so the next round can place it again and
      // give_up can find it.
      if (taken) continue;
      return give_up();
    }
    ReleaseTemporaryFile(text_slot);
    ReleaseTemporaryFile(picture_slot);
    next_number_ = number + 1;
    last_name_ = name;
    return true;
  }
  last_error_ = FileError::kDeviceFull;
  return give_up();
}

}  // namespace pc
