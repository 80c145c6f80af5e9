#include "pc/mem_file_system.h"

#include <algorithm>
#include <cstring>

#include "pc/dos_names.h"

namespace pc {
namespace {

// A file's identity is where its bytes live: an open File keeps them alive,
// so no other file can have the same address meanwhile.
FileInfo InfoOf(const MemFileSystem::Bytes& data) {
  FileInfo info;
  info.inode = reinterpret_cast<uintptr_t>(&data);
  info.size = data.size();
  return info;
}

// The folders that the stored names make up.
class MemFolders : public FolderLister {
 public:
  explicit MemFolders(std::vector<std::string> names)
      : names_(std::move(names)) {}

  bool Exists(const std::string& path) const override {
    const std::string inside = path + "/";
    for (const std::string& n : names_) {
      if (n == path || n.compare(0, inside.size(), inside) == 0) return true;
    }
    return false;
  }

  std::vector<std::string> List(const std::string& folder) const override {
    const std::string prefix = folder == "." ? "" : folder + "/";
    std::vector<std::string> entries;
    for (const std::string& n : names_) {
      if (n.compare(0, prefix.size(), prefix) != 0) continue;
      entries.push_back(
          n.substr(prefix.size(), n.find('/', prefix.size()) - prefix.size()));
    }
    return entries;
  }

 private:
  std::vector<std::string> names_;
};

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

  bool Stat(FileInfo* info, FileError* error) override {
    if (!CheckOpen(error)) return false;
    *info = InfoOf(*data_);
    return true;
  }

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

std::string MemFileSystem::Resolve(const std::string& name) const {
  std::vector<std::string> names = Names();
  names.insert(names.end(), directories_.begin(), directories_.end());
  return ResolveDosName(name, MemFolders(std::move(names)));
}

bool MemFileSystem::IsFolder(const std::string& name) const {
  if (directories_.count(name)) return true;
  const std::string inside = name + "/";
  for (const auto& [file, data] : files_) {
    if (file.compare(0, inside.size(), inside) == 0) return true;
  }
  return false;
}

std::unique_ptr<File> MemFileSystem::Open(const std::string& typed,
                                          OpenMode mode, FileError* error) {
  if (typed.empty() || typed.find('\0') != std::string::npos) {
    *error = FileError::kBadName;
    return nullptr;
  }
  const std::string name = Resolve(typed);
  if (directories_.count(name)) {
    *error = FileError::kProtected;
    return nullptr;
  }
  auto it = files_.find(name);
  if (mode == OpenMode::kCreate) {
    if (it == files_.end()) {
      // As on the host, a new file needs its folder.
      const size_t slash = name.rfind('/');
      if (slash != std::string::npos && !IsFolder(name.substr(0, slash))) {
        *error = FileError::kNotFound;
        return nullptr;
      }
      it = files_.emplace(name, std::make_shared<Bytes>()).first;
    }
    it->second->clear();
    return std::make_unique<MemFile>(it->second, false, true);
  }
  if (it == files_.end()) {
    *error = FileError::kNotFound;
    return nullptr;
  }
  return std::make_unique<MemFile>(it->second, true, mode == OpenMode::kUpdate);
}

bool MemFileSystem::Delete(const std::string& typed, FileError* error) {
  const std::string name = Resolve(typed);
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

bool MemFileSystem::Stat(const std::string& typed, FileInfo* info,
                         FileError* error) {
  const std::string name = Resolve(typed);
  if (directories_.count(name)) {
    *error = FileError::kProtected;
    return false;
  }
  auto it = files_.find(name);
  if (it == files_.end()) {
    *error = FileError::kNotFound;
    return false;
  }
  *info = InfoOf(*it->second);
  return true;
}

bool MemFileSystem::IsDirectory(const std::string& typed) {
  return directories_.count(Resolve(typed)) != 0;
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
