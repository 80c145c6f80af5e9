#include "pc/mem_file_system.h"

#include <algorithm>
#include <cstring>

namespace pc {
namespace {

class MemFile : public File {
 public:
  MemFile(std::shared_ptr<MemFileSystem::Bytes> data, bool readable,
          bool writable)
      : data_(std::move(data)), readable_(readable), writable_(writable) {}

  bool Seek(uint32_t offset, FileError* error) override {
    if (!CheckOpen(error)) return false;
    offset_ = offset;
    return true;
  }

  bool Read(uint8_t* buffer, size_t count, size_t* got,
            FileError* error) override {
    *got = 0;
    if (!CheckOpen(error)) return false;
    if (!readable_) {
      *error = FileError::kProtected;
      return false;
    }
    if (offset_ >= data_->size()) return true;
    *got = std::min(count, data_->size() - offset_);
    std::memcpy(buffer, data_->data() + offset_, *got);
    offset_ += *got;
    return true;
  }

  bool Write(const uint8_t* data, size_t count, FileError* error) override {
    if (!CheckOpen(error)) return false;
    if (!writable_) {
      *error = FileError::kProtected;
      return false;
    }
    if (data_->size() < offset_ + count) data_->resize(offset_ + count);
    std::copy(data, data + count, data_->begin() + static_cast<long>(offset_));
    offset_ += count;
    return true;
  }

  bool Commit(FileError* error) override { return CheckOpen(error); }

  bool Close(FileError* error) override {
    if (!CheckOpen(error)) return false;
    open_ = false;
    return true;
  }

 private:
  bool CheckOpen(FileError* error) const {
    if (open_) return true;
    *error = FileError::kNotOpen;
    return false;
  }

  std::shared_ptr<MemFileSystem::Bytes> data_;
  bool readable_;
  bool writable_;
  bool open_ = true;
  size_t offset_ = 0;
};

}  // namespace

std::unique_ptr<File> MemFileSystem::Open(const std::string& name,
                                          OpenMode mode, FileError* error) {
  if (name.empty() || name.find('\0') != std::string::npos) {
    *error = FileError::kBadName;
    return nullptr;
  }
  if (directories_.count(name)) {
    *error = FileError::kProtected;
    return nullptr;
  }
  auto it = files_.find(name);
  if (mode == OpenMode::kCreate) {
    if (it == files_.end()) {
      it = files_.emplace(name, std::make_shared<Bytes>()).first;
    }
    it->second->clear();
    return std::make_unique<MemFile>(it->second, false, true);
  }
  if (it == files_.end()) {
    *error = FileError::kNotFound;
    return nullptr;
  }
  return std::make_unique<MemFile>(it->second, true,
                                   mode == OpenMode::kUpdate);
}

bool MemFileSystem::Delete(const std::string& name, FileError* error) {
  if (directories_.count(name)) {
    *error = FileError::kProtected;
    return false;
  }
  if (files_.erase(name) == 0) {
    *error = FileError::kNotFound;
    return false;
  }
  return true;
}

void MemFileSystem::Put(const std::string& name, Bytes contents) {
  files_[name] = std::make_shared<Bytes>(std::move(contents));
}

void MemFileSystem::Put(const std::string& name, const std::string& contents) {
  Put(name, Bytes(contents.begin(), contents.end()));
}

void MemFileSystem::AddDirectory(const std::string& name) {
  directories_.insert(name);
}

bool MemFileSystem::Exists(const std::string& name) const {
  return files_.count(name) != 0;
}

MemFileSystem::Bytes MemFileSystem::Get(const std::string& name) const {
  auto it = files_.find(name);
  return it == files_.end() ? Bytes() : *it->second;
}

std::string MemFileSystem::GetText(const std::string& name) const {
  Bytes b = Get(name);
  return std::string(b.begin(), b.end());
}

std::vector<std::string> MemFileSystem::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, data] : files_) names.push_back(name);
  return names;
}

}  // namespace pc
