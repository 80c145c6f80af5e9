#include "pc/testing/faulty_file_system.h"

#include <algorithm>

namespace pc {

class FaultyFileSystem::FaultyFile : public File {
 public:
  FaultyFile(FaultyFileSystem& owner, std::unique_ptr<File> base)
      : owner_(owner), base_(std::move(base)) {}

  bool Seek(uint32_t offset, FileError* error) override {
    if (owner_.Inject(FileOp::kSeek, error)) return false;
    if (!base_->Seek(offset, error)) return false;
    offset_ = offset;
    return true;
  }

  bool Read(uint8_t* buffer, size_t count, size_t* got,
            FileError* error) override {
    *got = 0;
    if (owner_.Inject(FileOp::kRead, error)) return false;
    if (owner_.InjectAt(offset_, count, error)) return false;
    bool ok = base_->Read(buffer, count, got, error);
    offset_ += *got;
    return ok;
  }

  bool Write(const uint8_t* data, size_t count, FileError* error) override {
    if (owner_.Inject(FileOp::kWrite, error)) return false;
    size_t fits = owner_.TakeSpace(count);
    if (fits < count) {
      if (fits > 0 && base_->Write(data, fits, error)) offset_ += fits;
      owner_.NoteFault();
      *error = FileError::kDeviceFull;
      return false;
    }
    bool ok = base_->Write(data, count, error);
    if (ok) offset_ += count;
    return ok;
  }

  bool ReadAt(uint32_t offset, uint8_t* buffer, size_t count, size_t* got,
              FileError* error) override {
    *got = 0;
    if (owner_.Inject(FileOp::kRead, error)) return false;
    if (owner_.InjectAt(offset, count, error)) return false;
    return base_->ReadAt(offset, buffer, count, got, error);
  }

  bool WriteAt(uint32_t offset, const uint8_t* data, size_t count,
               FileError* error) override {
    if (owner_.Inject(FileOp::kWrite, error)) return false;
    size_t fits = owner_.TakeSpace(count);
    if (fits < count) {
      // The bytes that fit are written; the write then fails for the rest.
      if (fits > 0) (void)base_->WriteAt(offset, data, fits, error);
      owner_.NoteFault();
      *error = FileError::kDeviceFull;
      return false;
    }
    return base_->WriteAt(offset, data, count, error);
  }

  bool Lock(uint32_t offset, uint32_t length, FileError* error) override {
    if (owner_.Inject(FileOp::kLock, error)) return false;
    return base_->Lock(offset, length, error);
  }

  bool Unlock(uint32_t offset, uint32_t length, FileError* error) override {
    if (owner_.Inject(FileOp::kLock, error)) return false;
    return base_->Unlock(offset, length, error);
  }

  bool Commit(FileError* error) override {
    if (owner_.Inject(FileOp::kCommit, error)) return false;
    return base_->Commit(error);
  }

  bool Stat(FileInfo* info, FileError* error) override {
    if (owner_.Inject(FileOp::kStat, error)) return false;
    return base_->Stat(info, error);
  }

  bool Close(FileError* error) override {
    FileError planted = FileError::kNone;
    if (owner_.Inject(FileOp::kClose, &planted)) {
      // The planted error is the one reported, whatever the close gives.
      FileError ignored;
      (void)base_->Close(&ignored);
      *error = planted;
      return false;
    }
    return base_->Close(error);
  }

 private:
  FaultyFileSystem& owner_;
  std::unique_ptr<File> base_;
  uint64_t offset_ = 0;  // where the base file stands, for the bad range
};

void FaultyFileSystem::Reset() {
  calls_ = {};
  faults_.clear();
  hooks_.clear();
  bad_range_.reset();
  space_left_.reset();
  fault_hit_ = false;
}

void FaultyFileSystem::FailAt(FileOp op, int call_index, FileError error) {
  faults_.push_back(Fault{op, call_index, error});
}

void FaultyFileSystem::FailReadsTouching(uint64_t begin, uint64_t end,
                                         FileError error) {
  bad_range_ = BadRange{begin, end, error};
}

void FaultyFileSystem::RunBefore(FileOp op, int call_index,
                                 std::function<void()> action) {
  hooks_.push_back(Hook{op, call_index, std::move(action)});
}

bool FaultyFileSystem::Inject(FileOp op, FileError* error) {
  int n = ++calls_[static_cast<int>(op)];
  // By index and by copy: an action may plant more, or call back in.
  for (size_t i = 0; i < hooks_.size(); ++i) {
    if (hooks_[i].op == op && hooks_[i].call_index == n) {
      std::function<void()> action = hooks_[i].action;
      action();
    }
  }
  for (const Fault& fault : faults_) {
    if (fault.op == op && fault.call_index == n) {
      *error = fault.error;
      fault_hit_ = true;
      return true;
    }
  }
  return false;
}

bool FaultyFileSystem::InjectAt(uint64_t offset, size_t count,
                                FileError* error) {
  if (!bad_range_ || count == 0 || offset >= bad_range_->end ||
      offset + count <= bad_range_->begin) {
    return false;
  }
  *error = bad_range_->error;
  fault_hit_ = true;
  return true;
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

bool FaultyFileSystem::Stat(const std::string& name, FileInfo* info,
                            FileError* error) {
  if (Inject(FileOp::kStat, error)) return false;
  return base_.Stat(name, info, error);
}

std::unique_ptr<File> FaultyFileSystem::CreateBeside(const std::string& name,
                                                     std::string* created,
                                                     FileError* error) {
  if (Inject(FileOp::kOpen, error)) return nullptr;
  std::unique_ptr<File> file = base_.CreateBeside(name, created, error);
  if (!file) return nullptr;
  return std::make_unique<FaultyFile>(*this, std::move(file));
}

bool FaultyFileSystem::Rename(const std::string& from, const std::string& to,
                              FileError* error) {
  if (Inject(FileOp::kRename, error)) return false;
  return base_.Rename(from, to, error);
}

bool FaultyFileSystem::RenameNoReplace(const std::string& from,
                                       const std::string& to,
                                       FileError* error) {
  if (Inject(FileOp::kRename, error)) return false;
  return base_.RenameNoReplace(from, to, error);
}

}  // namespace pc
