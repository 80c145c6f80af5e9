#ifndef HOST_TESTING_HOST_LOCKS_H_
#define HOST_TESTING_HOST_LOCKS_H_

// Test helpers that hold and observe host file locks the way another program
// does.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace pc::testing {

// Holds an open file description lock on the whole of path through a
// descriptor of its own, so that the lock belongs to a separate open file
// for everyone, this process included. The lock is held until Release() is
// called or the object is destroyed.
class HeldLock {
 public:
  // When wait is true, waits for the lock as a locking program does.
  // Otherwise gives up at once when another holder has a lock, and held()
  // is then false.
  explicit HeldLock(const std::string& path, bool wait = true)
      : fd_(::open(path.c_str(), O_RDWR | O_CLOEXEC)) {
    struct flock range = Whole(F_WRLCK);
    held_ = fd_ >= 0 &&
            ::fcntl(fd_, wait ? F_OFD_SETLKW : F_OFD_SETLK, &range) == 0;
  }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;
  ~HeldLock() { Release(); }

  bool held() const { return held_; }
  int fd() const { return fd_; }
  void Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    held_ = false;
  }

 private:
  static struct flock Whole(short type) {
    struct flock range = {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    return range;
  }

  int fd_;
  bool held_ = false;
};

// Returns true once the kernel lists in /proc/locks someone who waits for a
// lock on the file that path names. Returns false if that does not happen
// within 10 s.
inline bool SomeoneWaitsForALockOn(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  const std::string inode = ":" + std::to_string(st.st_ino) + " ";
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
      if (line.find("->") != std::string::npos &&
          line.find(inode) != std::string::npos) {
        return true;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

}  // namespace pc::testing

#endif  // HOST_TESTING_HOST_LOCKS_H_
