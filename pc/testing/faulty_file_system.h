#ifndef PC_TESTING_FAULTY_FILE_SYSTEM_H_
#define PC_TESTING_FAULTY_FILE_SYSTEM_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pc/file_system.h"

namespace pc {

// The operations that a fault can be planted in. kOpen counts the new files
// of CreateBeside together with the opens. kStat counts the descriptions of
// open files and of names alike. kRead and kWrite also count ReadAt and
// WriteAt, kLock counts Lock and Unlock, and kRename counts both kinds of
// rename. A lock fault with kOperation stands for a file system that cannot
// lock, and one with kInUse for another program that holds the lock at that
// moment.
enum class FileOp {
  kOpen,
  kSeek,
  kRead,
  kWrite,
  kCommit,
  kClose,
  kDelete,
  kStat,
  kLock,
  kRename
};
inline constexpr int kFileOpCount = 10;

// Wraps another FileSystem and makes chosen calls fail, for tests of every
// failure path. Calls of each operation are counted from 1 across all files
// opened through the wrapper. A planted fault fails exactly one call:
//   - a failing Open, CreateBeside, Delete, Stat or Rename does nothing to
//     the base;
//   - a failing Seek, Read, Write or Commit does nothing to the file;
//   - a failing Close still closes the base file, then reports the error.
// Several faults can be planted; each one fails its own call. An action can
// run just before a chosen call, as if another program changed the file at
// that moment: it runs before the call is passed on (or fails).
// Independently of these:
//   - a bad range makes every read fail whose requested bytes include a byte
//     of the range, as a damaged medium does (nothing is read);
//   - a space limit makes writes fail with kDeviceFull once the bytes
//     written through this object would exceed it. The bytes that still fit
//     are written first, as on a full disk.
class FaultyFileSystem : public FileSystem {
 public:
  explicit FaultyFileSystem(FileSystem& base) : base_(base) {}

  // Makes the call_index-th call (1-based) of op fail with error.
  void FailAt(FileOp op, int call_index, FileError error);
  // Runs action just before the call_index-th call (1-based) of op is passed
  // on (or fails by a planted fault), as another process acting at that
  // moment would. The action works on the base, not through this object.
  void RunBefore(FileOp op, int call_index, std::function<void()> action);
  // Makes every read that touches the file offsets begin .. end - 1 fail
  // with error, in every file opened through this object.
  void FailReadsTouching(uint64_t begin, uint64_t end, FileError error);
  // From now on, lets only bytes more bytes be written.
  void LimitSpace(size_t bytes) { space_left_ = bytes; }
  // Forgets the planted faults and actions, the bad range, the space limit,
  // the counts and the hit flag, so that the wrapper is like a new one on
  // the same base.
  void Reset();

  int calls(FileOp op) const { return calls_[static_cast<int>(op)]; }
  // True once a planted fault, the bad range or the space limit has made a
  // call fail.
  bool fault_hit() const { return fault_hit_; }

  std::unique_ptr<File> Open(const std::string& name, OpenMode mode,
                             FileError* error) override;
  bool Delete(const std::string& name, FileError* error) override;
  bool Stat(const std::string& name, FileInfo* info, FileError* error) override;
  bool IsDirectory(const std::string& name) override {
    return base_.IsDirectory(name);
  }
  std::unique_ptr<File> CreateBeside(const std::string& name,
                                     std::string* created,
                                     FileError* error) override;
  bool Rename(const std::string& from, const std::string& to,
              FileError* error) override;
  bool RenameNoReplace(const std::string& from, const std::string& to,
                       FileError* error) override;

 private:
  // A file opened through this object. Each call is checked against the
  // faults above and then passed to the base file.
  class FaultyFile;

  // Counts one call of op. Returns true and sets *error when the call is to
  // fail.
  bool Inject(FileOp op, FileError* error);
  // Returns true and sets *error when a read of count bytes at offset is to
  // fail because of the bad range.
  bool InjectAt(uint64_t offset, size_t count, FileError* error);
  // Takes count bytes from the space left and returns how many of them fit.
  size_t TakeSpace(size_t count);
  void NoteFault() { fault_hit_ = true; }

  struct Fault {
    FileOp op;
    int call_index;
    FileError error;
  };
  struct Hook {
    FileOp op;
    int call_index;
    std::function<void()> action;
  };
  struct BadRange {
    uint64_t begin;
    uint64_t end;
    FileError error;
  };

  FileSystem& base_;
  std::array<int, kFileOpCount> calls_{};
  std::vector<Fault> faults_;
  std::vector<Hook> hooks_;
  std::optional<BadRange> bad_range_;
  std::optional<size_t> space_left_;
  bool fault_hit_ = false;
};

}  // namespace pc

#endif  // PC_TESTING_FAULTY_FILE_SYSTEM_H_
