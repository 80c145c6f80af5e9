#ifndef PC_FAULTY_FILE_SYSTEM_H_
#define PC_FAULTY_FILE_SYSTEM_H_

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "pc/file_system.h"

namespace pc {

// The operations that a fault can be planted in.
enum class FileOp { kOpen, kSeek, kRead, kWrite, kCommit, kClose, kDelete };
inline constexpr int kFileOpCount = 7;

// Wraps another FileSystem and makes chosen calls fail, for tests of every
// failure path. Calls of each operation are counted from 1 across all files
// opened through it. A planted fault fails exactly one call:
//   - a failing Open or Delete does nothing to the base;
//   - a failing Seek, Read, Write or Commit does nothing to the file;
//   - a failing Close still closes the base file, then reports the error.
// Independently, a space limit makes writes fail with kDeviceFull once the
// bytes written through this object would pass it; the bytes that still fit
// are written first, as a full disk does.
class FaultyFileSystem : public FileSystem {
 public:
  explicit FaultyFileSystem(FileSystem& base) : base_(base) {}

  // Makes the call_index-th call (1-based) of op fail with error.
  void FailAt(FileOp op, int call_index, FileError error);
  // Lets only bytes more bytes be written from now on.
  void LimitSpace(size_t bytes) { space_left_ = bytes; }

  int calls(FileOp op) const { return calls_[static_cast<int>(op)]; }
  // True once a planted fault or the space limit has made a call fail.
  bool fault_hit() const { return fault_hit_; }

  std::unique_ptr<File> Open(const std::string& name, OpenMode mode,
                             FileError* error) override;
  bool Delete(const std::string& name, FileError* error) override;

  // Counts one call of op; true (with *error set) when it must fail.
  bool Inject(FileOp op, FileError* error);
  // Takes count bytes from the space left; returns how many fit.
  size_t TakeSpace(size_t count);
  void NoteFault() { fault_hit_ = true; }

 private:
  struct Fault {
    FileOp op;
    int call_index;
    FileError error;
  };

  FileSystem& base_;
  std::array<int, kFileOpCount> calls_{};
  std::optional<Fault> fault_;
  std::optional<size_t> space_left_;
  bool fault_hit_ = false;
};

}  // namespace pc

#endif  // PC_FAULTY_FILE_SYSTEM_H_
