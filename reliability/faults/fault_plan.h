#ifndef RELIABILITY_FAULTS_FAULT_PLAN_H_
#define RELIABILITY_FAULTS_FAULT_PLAN_H_

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "pc/testing/faulty_file_system.h"

namespace reliability {

// The file statuses to which the host's errors map (see pc/file_error.h).
// These are all the statuses that a failing call can leave.
inline constexpr std::array<pc::FileError, 9> kHostStatuses = {
    pc::FileError::kHardData,      pc::FileError::kFileSystem,
    pc::FileError::kBadName,       pc::FileError::kDeviceFull,
    pc::FileError::kUnknownDevice, pc::FileError::kNotFound,
    pc::FileError::kProtected,     pc::FileError::kInUse,
    pc::FileError::kNotOpen};

// Returns the statuses that a failing call of op can leave: those above,
// and for a lock also kOperation, which is the answer of a file system that
// cannot lock.
inline std::vector<pc::FileError> StatusesFor(pc::FileOp op) {
  std::vector<pc::FileError> statuses(kHostStatuses.begin(),
                                      kHostStatuses.end());
  if (op == pc::FileOp::kLock) statuses.push_back(pc::FileError::kOperation);
  return statuses;
}

inline constexpr std::array<pc::FileOp, pc::kFileOpCount> kAllOps = {
    pc::FileOp::kOpen,   pc::FileOp::kSeek,   pc::FileOp::kRead,
    pc::FileOp::kWrite,  pc::FileOp::kCommit, pc::FileOp::kClose,
    pc::FileOp::kDelete, pc::FileOp::kStat,   pc::FileOp::kLock,
    pc::FileOp::kRename};

inline const char* OpName(pc::FileOp op) {
  switch (op) {
    case pc::FileOp::kOpen:
      return "open";
    case pc::FileOp::kSeek:
      return "seek";
    case pc::FileOp::kRead:
      return "read";
    case pc::FileOp::kWrite:
      return "write";
    case pc::FileOp::kCommit:
      return "commit";
    case pc::FileOp::kClose:
      return "close";
    case pc::FileOp::kDelete:
      return "delete";
    case pc::FileOp::kStat:
      return "stat";
    case pc::FileOp::kLock:
      return "lock";
    case pc::FileOp::kRename:
      return "rename";
  }
  return "?";
}

// Returns the name of one planted fault, for messages.
inline std::string FaultName(pc::FileOp op, int call, pc::FileError error) {
  return std::string(OpName(op)) + " #" + std::to_string(call) + " status " +
         std::to_string(static_cast<int>(error));
}

// Counts the faults that a test planted and the faults that the test hit,
// and prints the figures at the end of the test. docs/reliability.md quotes
// them.
class FaultTally {
 public:
  explicit FaultTally(const char* what) : what_(what) {}
  ~FaultTally() {
    std::printf("[ faults ] %s: %d faults injected, %d hit\n", what_, injected_,
                hit_);
  }
  void Count(bool hit) {
    ++injected_;
    if (hit) ++hit_;
  }
  int hit() const { return hit_; }

 private:
  const char* what_;
  int injected_ = 0;
  int hit_ = 0;
};

}  // namespace reliability

#endif  // RELIABILITY_FAULTS_FAULT_PLAN_H_
