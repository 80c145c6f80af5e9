#ifndef RELIABILITY_FAULTS_RECORDING_FILE_SYSTEM_H_
#define RELIABILITY_FAULTS_RECORDING_FILE_SYSTEM_H_

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pc/file_system.h"
#include "pc/testing/faulty_file_system.h"

namespace reliability {

// One file call that failed, with the file's name and how it was opened.
struct FailedCall {
  pc::FileOp op;
  std::string name;
  // Delete and Stat by name have no open mode and store kRead. Rename stores kCreate, so a filter
  // on kCreate finds it beside the failed writes of a new file.
  pc::OpenMode mode;
  pc::FileError error;
};

// Passes every call to another FileSystem and records each call that
// fails, so that a test knows which file a planted fault struck. A new file
// made by CreateBeside is recorded under the name that it is to replace, as
// if that name had been opened with kCreate: its creation counts as an open
// of the name, its deletion as a deletion of the name, and a failed Rename
// onto the name is recorded with the name too.
class RecordingFileSystem : public pc::FileSystem {
 public:
  explicit RecordingFileSystem(pc::FileSystem& base) : base_(base) {}

  // The reference is live: a size taken before a step and one taken after it bound the entries
  // which that step added.
  const std::vector<FailedCall>& failures() const { return failures_; }
  // The names passed to Delete whose files were deleted.
  const std::vector<std::string>& deleted() const { return deleted_; }

  std::unique_ptr<pc::File> Open(const std::string& name, pc::OpenMode mode,
                                 pc::FileError* error) override {
    std::unique_ptr<pc::File> file = base_.Open(name, mode, error);
    if (!file) {
      // A failed call reads *error, so callers must pass a real pointer.
      failures_.push_back({pc::FileOp::kOpen, Noted(name), mode, *error});
      return nullptr;
    }
    return std::make_unique<Recorded>(std::move(file), Noted(name), mode,
                                      failures_);
  }

  bool Delete(const std::string& name, pc::FileError* error) override {
    if (!base_.Delete(name, error)) {
      failures_.push_back(
          {pc::FileOp::kDelete, Noted(name), pc::OpenMode::kRead, *error});
      return false;
    }
    // Added only once the base has succeeded. After CreateBeside("A") has returned "T", deleting
    // "T" adds "A" here.
    deleted_.push_back(Noted(name));
    return true;
  }

  std::unique_ptr<pc::File> CreateBeside(const std::string& name,
                                         std::string* created,
                                         pc::FileError* error) override {
    std::unique_ptr<pc::File> file = base_.CreateBeside(name, created, error);
    if (!file) {
      failures_.push_back(
          {pc::FileOp::kOpen, name, pc::OpenMode::kCreate, *error});
      return nullptr;
    }
    // Set only on success, when *created is known. If the same new name is handed out again, the
    // later target replaces the earlier one.
    for_name_[*created] = name;
    return std::make_unique<Recorded>(std::move(file), name,
                                      pc::OpenMode::kCreate, failures_);
  }

  bool Rename(const std::string& from, const std::string& to,
              pc::FileError* error) override {
    if (!base_.Rename(from, to, error)) {
      failures_.push_back(
          {pc::FileOp::kRename, to, pc::OpenMode::kCreate, *error});
      return false;
    }
    return true;
  }

  bool RenameNoReplace(const std::string& from, const std::string& to,
                       pc::FileError* error) override {
    if (!base_.RenameNoReplace(from, to, error)) {
      failures_.push_back(
          {pc::FileOp::kRename, to, pc::OpenMode::kCreate, *error});
      return false;
    }
    return true;
  }

  // A false result is an answer and carries no error, so nothing is noted.
  bool IsDirectory(const std::string& name) override {
    return base_.IsDirectory(name);
  }

  bool Stat(const std::string& name, pc::FileInfo* info,
            pc::FileError* error) override {
    if (!base_.Stat(name, info, error)) {
      failures_.push_back(
          {pc::FileOp::kStat, name, pc::OpenMode::kRead, *error});
      return false;
    }
    return true;
  }

 private:
  // Owns the real file. Destroying it without Close adds no entry, since only calls made through
  // Note are seen.
  class Recorded : public pc::File {
   public:
    Recorded(std::unique_ptr<pc::File> file, std::string name,
             pc::OpenMode mode, std::vector<FailedCall>& log)
        : file_(std::move(file)),
          name_(std::move(name)),
          mode_(mode),
          log_(log) {}

    bool Seek(uint32_t offset, pc::FileError* error) override {
      return Note(pc::FileOp::kSeek, file_->Seek(offset, error), error);
    }
    bool Read(uint8_t* buffer, size_t count, size_t* got,
              pc::FileError* error) override {
      // Only a false result counts as a failure; a short count in got is not looked at.
      return Note(pc::FileOp::kRead, file_->Read(buffer, count, got, error),
                  error);
    }
    bool Write(const uint8_t* data, size_t count,
               pc::FileError* error) override {
      return Note(pc::FileOp::kWrite, file_->Write(data, count, error), error);
    }
    bool ReadAt(uint32_t offset, uint8_t* buffer, size_t count, size_t* got,
                pc::FileError* error) override {
      return Note(pc::FileOp::kRead,
                  file_->ReadAt(offset, buffer, count, got, error), error);
    }
    bool WriteAt(uint32_t offset, const uint8_t* data, size_t count,
                 pc::FileError* error) override {
      return Note(pc::FileOp::kWrite,
                  file_->WriteAt(offset, data, count, error), error);
    }
    bool Lock(uint32_t offset, uint32_t length, pc::FileError* error) override {
      return Note(pc::FileOp::kLock, file_->Lock(offset, length, error), error);
    }
    bool Unlock(uint32_t offset, uint32_t length,
                pc::FileError* error) override {
      // Noted as kLock, so the list does not tell a failed Unlock from a failed Lock.
      return Note(pc::FileOp::kLock, file_->Unlock(offset, length, error),
                  error);
    }
    bool Commit(pc::FileError* error) override {
      return Note(pc::FileOp::kCommit, file_->Commit(error), error);
    }
    bool Stat(pc::FileInfo* info, pc::FileError* error) override {
      return Note(pc::FileOp::kStat, file_->Stat(info, error), error);
    }
    bool Close(pc::FileError* error) override {
      return Note(pc::FileOp::kClose, file_->Close(error), error);
    }

   private:
    // Takes error as a pointer because the file call is evaluated as another argument: by the time
    // the body reads *error, that call has finished and set it.
    bool Note(pc::FileOp op, bool ok, const pc::FileError* error) {
      if (!ok) log_.push_back({op, name_, mode_, *error});
      return ok;
    }

    std::unique_ptr<pc::File> file_;
    std::string name_;
    pc::OpenMode mode_;
    std::vector<FailedCall>& log_;
  };

  // Returns the name that the new file `name` is to replace, or name itself
  // when it is not such a file.
  std::string Noted(const std::string& name) const {
    // A single lookup, not a chain: a name that is not a key comes back unchanged.
    auto it = for_name_.find(name);
    return it == for_name_.end() ? name : it->second;
  }

  pc::FileSystem& base_;
  std::vector<FailedCall> failures_;
  std::vector<std::string> deleted_;
  // Maps each new file to the name that it is to replace.
  std::map<std::string, std::string> for_name_;
};

}  // namespace reliability

#endif  // RELIABILITY_FAULTS_RECORDING_FILE_SYSTEM_H_
