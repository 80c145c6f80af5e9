#include "pc/testing/mem_file_system.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "pc/dos_names.h"

namespace pc {
namespace {

// A file's identity is where its bytes live: an open File keeps them alive,
// so no other file can have the same address meanwhile. Its stamp is a
// digest of its bytes (64-bit FNV-1a), which changes whenever they do.
FileInfo InfoOf(const MemFileSystem::Bytes& data) {
  FileInfo info;
  info.inode = reinterpret_cast<uintptr_t>(&data);
  info.size = data.size();
  uint64_t digest = 0xcbf29ce484222325u;
  for (uint8_t b : data) digest = (digest ^ b) * 0x100000001b3u;
  info.changed = digest;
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

}  // namespace

// The locks that open files hold, kept by file (each range is half open,
// from begin to end), and the run that the open files belong to. The files
// of a run that was killed count as closed, whoever still holds them.
class MemLocks {
 public:
  unsigned run() const { return run_; }
  bool dead() const { return dead_; }
  // True for a file opened in run while that run lives.
  bool Alive(unsigned run) const { return run == run_ && !dead_; }
  // Ends the run: its locks are released, and nothing is done until Revive.
  void Kill() {
    held_.clear();
    dead_ = true;
    ++run_;
  }
  void Revive() { dead_ = false; }

  // Returns false when another owner holds an overlapping lock on the file.
  bool Take(const void* owner, const void* file, uint64_t begin, uint64_t end) {
    for (const Held& h : held_) {
      if (h.file == file && h.owner != owner && h.begin < end &&
          begin < h.end) {
        return false;
      }
    }
    held_.push_back(Held{owner, file, begin, end});
    return true;
  }
  // Releases the part of begin .. end that owner holds; the rest of its
  // ranges stays locked.
  void Release(const void* owner, uint64_t begin, uint64_t end) {
    std::vector<Held> kept;
    for (const Held& h : held_) {
      if (h.owner != owner || h.end <= begin || end <= h.begin) {
        kept.push_back(h);
        continue;
      }
      if (h.begin < begin) kept.push_back(Held{owner, h.file, h.begin, begin});
      if (end < h.end) kept.push_back(Held{owner, h.file, end, h.end});
    }
    held_ = std::move(kept);
  }
  void ReleaseAll(const void* owner) {
    std::erase_if(held_, [owner](const Held& h) { return h.owner == owner; });
  }

 private:
  unsigned run_ = 1;
  bool dead_ = false;
  struct Held {
    const void* owner;
    const void* file;
    uint64_t begin;
    uint64_t end;
  };
  std::vector<Held> held_;
};

// What a power cut leaves: the bytes of each file as of its last Commit,
// and the names of each folder as of that folder's last sync.
class MemMedium {
 public:
  using Bytes = MemFileSystem::Bytes;
  using Names = std::map<std::string, std::shared_ptr<Bytes>>;

  // A file placed whole, as if written and synced with its folder.
  void Place(const std::string& name, const std::shared_ptr<Bytes>& data) {
    names_[name] = data;
    Commit(data);
    ForgetUnreachable();
  }
  void Commit(const std::shared_ptr<Bytes>& data) { synced_[data] = *data; }
  // Makes the folder's names on the medium those that it has now in files.
  void SyncFolder(const std::string& folder, const Names& files) {
    std::erase_if(names_, [&](const auto& entry) {
      return FolderOf(entry.first) == folder;
    });
    for (const auto& [name, data] : files) {
      if (FolderOf(name) == folder) names_[name] = data;
    }
    ForgetUnreachable();
  }

  const Names& names() const { return names_; }
  // Returns the bytes of data on the medium, or none for a file that was
  // never committed.
  Bytes SyncedBytes(const std::shared_ptr<Bytes>& data) const {
    auto it = synced_.find(data);
    return it == synced_.end() ? Bytes() : it->second;
  }

  // The folder of a stored name ("" for the top one).
  static std::string FolderOf(const std::string& name) {
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? "" : name.substr(0, slash);
  }

 private:
  // The bytes of a file that is not on the medium, not at a name and not
  // open are no longer needed.
  void ForgetUnreachable() {
    std::erase_if(synced_, [](const auto& entry) {
      return entry.first.use_count() == 1;
    });
  }

  Names names_;
  // Keyed by the file's bytes, which the key keeps alive, so that no other
  // file can take their address while they are stored here.
  std::map<std::shared_ptr<Bytes>, Bytes> synced_;
};

namespace {

class MemFile : public File {
 public:
  MemFile(std::shared_ptr<MemFileSystem::Bytes> data, bool readable,
          bool writable, std::shared_ptr<MemLocks> locks,
          std::shared_ptr<MemMedium> medium)
      : data_(std::move(data)),
        readable_(readable),
        writable_(writable),
        locks_(std::move(locks)),
        run_(locks_->run()),
        medium_(std::move(medium)) {}
  ~MemFile() override { locks_->ReleaseAll(this); }

  bool Seek(uint32_t offset, FileError* error) override {
    if (!CheckOpen(error)) return false;
    offset_ = offset;
    return true;
  }

  bool Read(uint8_t* buffer, size_t count, size_t* got,
            FileError* error) override {
    if (!ReadFrom(offset_, buffer, count, got, error)) return false;
    offset_ += *got;
    return true;
  }

  bool Write(const uint8_t* data, size_t count, FileError* error) override {
    if (!WriteTo(offset_, data, count, error)) return false;
    offset_ += count;
    return true;
  }

  bool ReadAt(uint32_t offset, uint8_t* buffer, size_t count, size_t* got,
              FileError* error) override {
    return ReadFrom(offset, buffer, count, got, error);
  }

  bool WriteAt(uint32_t offset, const uint8_t* data, size_t count,
               FileError* error) override {
    return WriteTo(offset, data, count, error);
  }

  bool Lock(uint32_t offset, uint32_t length, FileError* error) override {
    if (!CheckLockable(error)) return false;
    if (!locks_->Take(this, data_.get(), offset, uint64_t{offset} + length)) {
      *error = FileError::kInUse;
      return false;
    }
    return true;
  }

  bool Unlock(uint32_t offset, uint32_t length, FileError* error) override {
    if (!CheckLockable(error)) return false;
    locks_->Release(this, offset, uint64_t{offset} + length);
    return true;
  }

  bool Commit(FileError* error) override {
    if (!CheckOpen(error)) return false;
    medium_->Commit(data_);
    return true;
  }

  bool Stat(FileInfo* info, FileError* error) override {
    if (!CheckOpen(error)) return false;
    *info = InfoOf(*data_);
    return true;
  }

  bool Close(FileError* error) override {
    if (!CheckOpen(error)) return false;
    open_ = false;
    locks_->ReleaseAll(this);
    return true;
  }

 private:
  bool ReadFrom(uint64_t offset, uint8_t* buffer, size_t count, size_t* got,
                FileError* error) {
    *got = 0;
    if (!CheckOpen(error)) return false;
    if (!readable_) {
      *error = FileError::kProtected;
      return false;
    }
    if (offset >= data_->size()) return true;
    *got = std::min<uint64_t>(count, data_->size() - offset);
    std::memcpy(buffer, data_->data() + offset, *got);
    return true;
  }

  bool WriteTo(uint64_t offset, const uint8_t* data, size_t count,
               FileError* error) {
    if (!CheckOpen(error)) return false;
    if (!writable_) {
      *error = FileError::kProtected;
      return false;
    }
    if (data_->size() < offset + count) data_->resize(offset + count);
    std::copy(data, data + count, data_->begin() + static_cast<long>(offset));
    return true;
  }

  bool CheckOpen(FileError* error) const {
    if (open_ && locks_->Alive(run_)) return true;
    *error = FileError::kNotOpen;
    return false;
  }
  // As on the host, an exclusive lock needs a file open for writing.
  bool CheckLockable(FileError* error) const {
    if (!CheckOpen(error)) return false;
    if (writable_) return true;
    *error = FileError::kNotOpen;
    return false;
  }

  std::shared_ptr<MemFileSystem::Bytes> data_;
  bool readable_;
  bool writable_;
  std::shared_ptr<MemLocks> locks_;
  const unsigned run_;  // the run that opened it
  std::shared_ptr<MemMedium> medium_;
  bool open_ = true;
  uint64_t offset_ = 0;
};

}  // namespace

MemFileSystem::MemFileSystem()
    : locks_(std::make_shared<MemLocks>()),
      medium_(std::make_shared<MemMedium>()) {}
MemFileSystem::~MemFileSystem() = default;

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

bool MemFileSystem::MayCreate(const std::string& name, FileError* error) const {
  if (directories_.count(name)) {
    *error = FileError::kProtected;
    return false;
  }
  // As on the host, a new file needs its folder.
  const size_t slash = name.rfind('/');
  if (slash != std::string::npos && !IsFolder(name.substr(0, slash))) {
    *error = FileError::kNotFound;
    return false;
  }
  return true;
}

bool MemFileSystem::Dead(FileError* error) const {
  if (!locks_->dead()) return false;
  *error = FileError::kNotOpen;
  return true;
}

void MemFileSystem::KillRun() {
  locks_->Kill();
  temporaries_.clear();
}

void MemFileSystem::StartRun() { locks_->Revive(); }

std::unique_ptr<File> MemFileSystem::Open(const std::string& typed,
                                          OpenMode mode, FileError* error) {
  if (Dead(error)) return nullptr;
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
      if (!MayCreate(name, error)) return nullptr;
      it = files_.emplace(name, std::make_shared<Bytes>()).first;
    }
    it->second->clear();
    return std::make_unique<MemFile>(it->second, false, true, locks_, medium_);
  }
  if (it == files_.end()) {
    *error = FileError::kNotFound;
    return nullptr;
  }
  return std::make_unique<MemFile>(it->second, true, mode == OpenMode::kUpdate,
                                   locks_, medium_);
}

bool MemFileSystem::Delete(const std::string& typed, FileError* error) {
  if (Dead(error)) return false;
  const std::string name = Resolve(typed);
  if (directories_.count(name)) {
    *error = FileError::kProtected;
    return false;
  }
  if (files_.erase(name) == 0) {
    *error = FileError::kNotFound;
    return false;
  }
  temporaries_.erase(name);
  return true;
}

std::unique_ptr<File> MemFileSystem::CreateBeside(const std::string& typed,
                                                  std::string* created,
                                                  FileError* error) {
  if (Dead(error)) return nullptr;
  if (typed.empty() || typed.find('\0') != std::string::npos) {
    *error = FileError::kBadName;
    return nullptr;
  }
  const std::string name = Resolve(typed);
  if (!MayCreate(name, error)) return nullptr;
  // Delete the leftovers of runs that were killed: the files with a name of
  // this kind that no live run owns.
  const size_t slash = name.rfind('/');
  const std::string folder =
      slash == std::string::npos ? "" : name.substr(0, slash + 1);
  const std::string base = name.substr(folder.size());
  std::erase_if(files_, [&](const auto& file) {
    return file.first.compare(0, folder.size(), folder) == 0 &&
           IsTemporaryNameOf(file.first.substr(folder.size()), base) &&
           temporaries_.count(file.first) == 0;
  });
  std::string temp;
  do {
    char suffix[10];
    std::snprintf(suffix, sizeof suffix, "~%08x", next_temporary_++);
    temp = name + suffix;
  } while (files_.count(temp) != 0 || IsFolder(temp));
  auto data = std::make_shared<Bytes>();
  files_[temp] = data;
  temporaries_.insert(temp);
  *created = temp;
  return std::make_unique<MemFile>(data, true, true, locks_, medium_);
}

bool MemFileSystem::RenameNoReplace(const std::string& from,
                                    const std::string& to, FileError* error) {
  if (Dead(error)) return false;
  if (files_.count(Resolve(to)) != 0) {
    *error = FileError::kInUse;
    return false;
  }
  return Rename(from, to, error);
}

bool MemFileSystem::Rename(const std::string& from_typed,
                           const std::string& to_typed, FileError* error) {
  if (Dead(error)) return false;
  const std::string from =
      temporaries_.count(from_typed) ? from_typed : Resolve(from_typed);
  auto it = files_.find(from);
  if (it == files_.end()) {
    *error =
        directories_.count(from) ? FileError::kProtected : FileError::kNotFound;
    return false;
  }
  const std::string to = Resolve(to_typed);
  if (!MayCreate(to, error)) return false;
  std::shared_ptr<Bytes> data = it->second;
  files_.erase(it);
  files_[to] = std::move(data);
  temporaries_.erase(from);
  // Sync the folder as the host's Rename does, so that the new name lasts.
  medium_->SyncFolder(MemMedium::FolderOf(to), files_);
  return true;
}

bool MemFileSystem::Stat(const std::string& typed, FileInfo* info,
                         FileError* error) {
  if (Dead(error)) return false;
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
  return !locks_->dead() && directories_.count(Resolve(typed)) != 0;
}

void MemFileSystem::Put(const std::string& name, Bytes contents) {
  auto data = std::make_shared<Bytes>(std::move(contents));
  files_[name] = data;
  medium_->Place(name, data);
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

std::unique_ptr<MemFileSystem> MemFileSystem::AfterKill() const {
  auto image = std::make_unique<MemFileSystem>();
  for (const auto& [name, data] : files_) image->Put(name, *data);
  image->directories_ = directories_;
  return image;
}

std::unique_ptr<MemFileSystem> MemFileSystem::AfterPowerCut() const {
  auto image = std::make_unique<MemFileSystem>();
  for (const auto& [name, data] : medium_->names()) {
    image->Put(name, medium_->SyncedBytes(data));
  }
  image->directories_ = directories_;
  return image;
}

}  // namespace pc
