/*
 * Sends file calls on to a base file system and makes chosen ones fail. Open wraps each base file
 * in a FaultyFile, which keeps a reference to the FaultyFileSystem that opened it, so that object
 * must outlive its files. The files share its counters, planted fault and space limit, and ask
 * Inject before they touch the base.
 */
#include "pc/faulty_file_system.h"

#include <algorithm>

namespace pc {
namespace {

class FaultyFile : public File {
 public:
  FaultyFile(FaultyFileSystem& owner, std::unique_ptr<File> base)
      : owner_(owner), base_(std::move(base)) {}

  bool Seek(uint32_t offset, FileError* error) override {
    if (owner_.Inject(FileOp::kSeek, error)) return false;
    return base_->Seek(offset, error);
  }

  bool Read(uint8_t* buffer, size_t count, size_t* got,
            FileError* error) override {
    *got = 0;
    if (owner_.Inject(FileOp::kRead, error)) return false;
    return base_->Read(buffer, count, got, error);
  }

  bool Write(const uint8_t* data, size_t count, FileError* error) override {
    if (owner_.Inject(FileOp::kWrite, error)) return false;
    size_t fits = owner_.TakeSpace(count);
    // With 10 bytes left, a write of 16 sends 10 to the base and fails, and the next non-empty
    // write sends none. kDeviceFull is stored after the base write, so it replaces whatever that
    // write reported.
    if (fits < count) {
      if (fits > 0) base_->Write(data, fits, error);
      owner_.NoteFault();
      *error = FileError::kDeviceFull;
      return false;
    }
    return base_->Write(data, count, error);
  }

  bool Commit(FileError* error) override {
    if (owner_.Inject(FileOp::kCommit, error)) return false;
    return base_->Commit(error);
  }

  bool Close(FileError* error) override {
    // The planted error is kept apart, so that the result of closing the base cannot replace it.
    FileError planted = FileError::kNone;
    if (owner_.Inject(FileOp::kClose, &planted)) {
      FileError ignored;
      base_->Close(&ignored);
      *error = planted;
      return false;
    }
    return base_->Close(error);
  }

 private:
  FaultyFileSystem& owner_;
  std::unique_ptr<File> base_;
};

}  // namespace

// A new fault replaces the one before. Calls made before FailAt count too: after two writes, a
// call_index of 3 means the next write.
void FaultyFileSystem::FailAt(FileOp op, int call_index, FileError error) {
  fault_ = Fault{op, call_index, error};
}

bool FaultyFileSystem::Inject(FileOp op, FileError* error) {
  // Failing calls are counted as well, so a retry gets the next number and passes the fault.
  int n = ++calls_[static_cast<int>(op)];
  if (fault_ && fault_->op == op && fault_->call_index == n) {
    *error = fault_->error;
    fault_hit_ = true;
    return true;
  }
  return false;
}

size_t FaultyFileSystem::TakeSpace(size_t count) {
  if (!space_left_) return count;
  size_t fits = std::min(count, *space_left_);
  *space_left_ -= fits;
  return fits;
}

std::unique_ptr<File> FaultyFileSystem::Open(const std::string& name,
                                             OpenMode mode, FileError* error) {
  if (Inject(FileOp::kOpen, error)) return nullptr;
  std::unique_ptr<File> file = base_.Open(name, mode, error);
  if (!file) return nullptr;
  return std::make_unique<FaultyFile>(*this, std::move(file));
}

bool FaultyFileSystem::Delete(const std::string& name, FileError* error) {
  if (Inject(FileOp::kDelete, error)) return false;
  return base_.Delete(name, error);
}

}  // namespace pc
