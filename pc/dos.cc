#include "pc/dos.h"

#include <algorithm>
#include <cctype>

#include "pc/front_end.h"

namespace pc {

Dos::Dos(FileSystem& files, FrontEnd& front_end)
    : file_system_(files), front_end_(front_end) {}

Dos::~Dos() { CloseAll(); }

void Dos::CloseAll() {
  for (auto& [handle, file] : files_) {
    if (file) {
      FileError ignored;
      file->Close(&ignored);
    }
  }
  files_.clear();
}

bool Dos::IsNulDevice(const std::string& name) {
  size_t slash = name.find_last_of("/\\:");
  std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  base = base.substr(0, base.find('.'));
  if (base.size() != 3) return false;
  return std::toupper(static_cast<unsigned char>(base[0])) == 'N' &&
         std::toupper(static_cast<unsigned char>(base[1])) == 'U' &&
         std::toupper(static_cast<unsigned char>(base[2])) == 'L';
}

bool Dos::Open(const std::string& name, OpenMode mode, int* handle,
               FileError* error) {
  std::unique_ptr<File> file;
  if (!IsNulDevice(name)) {
    file = file_system_.Open(name, mode, error);
    if (!file) return false;
  }
  int h = 5;
  while (files_.count(h)) ++h;
  files_[h] = std::move(file);
  *handle = h;
  return true;
}

bool Dos::Find(int handle, File** file, FileError* error) {
  auto it = files_.find(handle);
  if (it == files_.end()) {
    *error = FileError::kNotOpen;
    return false;
  }
  *file = it->second.get();
  return true;
}

bool Dos::Seek(int handle, uint32_t offset, FileError* error) {
  File* file;
  if (!Find(handle, &file, error)) return false;
  return file == nullptr || file->Seek(offset, error);
}

bool Dos::Read(int handle, uint8_t* buffer, size_t count, size_t* got,
               FileError* error) {
  *got = 0;
  File* file;
  if (!Find(handle, &file, error)) return false;
  return file == nullptr || file->Read(buffer, count, got, error);
}

bool Dos::Write(int handle, const uint8_t* data, size_t count,
                FileError* error) {
  if (handle == kStdout || handle == kStderr) {
    front_end_.WriteStream(handle, data, count);
    return true;
  }
  File* file;
  if (!Find(handle, &file, error)) return false;
  return file == nullptr || file->Write(data, count, error);
}

bool Dos::Write(int handle, const std::string& text, FileError* error) {
  return Write(handle, reinterpret_cast<const uint8_t*>(text.data()),
               text.size(), error);
}

bool Dos::ReadAt(int handle, uint32_t offset, uint8_t* buffer, size_t count,
                 size_t* got, FileError* error) {
  *got = 0;
  File* file;
  if (!Find(handle, &file, error)) return false;
  return file == nullptr || file->ReadAt(offset, buffer, count, got, error);
}

bool Dos::WriteAt(int handle, uint32_t offset, const uint8_t* data,
                  size_t count, FileError* error) {
  File* file;
  if (!Find(handle, &file, error)) return false;
  return file == nullptr || file->WriteAt(offset, data, count, error);
}

bool Dos::Lock(int handle, uint32_t offset, uint32_t length, FileError* error) {
  File* file;
  if (!Find(handle, &file, error)) return false;
  return file == nullptr || file->Lock(offset, length, error);
}

bool Dos::Unlock(int handle, uint32_t offset, uint32_t length,
                 FileError* error) {
  File* file;
  if (!Find(handle, &file, error)) return false;
  return file == nullptr || file->Unlock(offset, length, error);
}

bool Dos::WriteInAttribute(int handle, const std::string& text,
                           uint8_t attribute, FileError* error) {
  if ((handle != kStdout && handle != kStderr) ||
      !front_end_.StreamIsConsole(handle)) {
    return Write(handle, text, error);
  }
  front_end_.WriteStreamInAttribute(
      handle, reinterpret_cast<const uint8_t*>(text.data()), text.size(),
      attribute);
  return true;
}

bool Dos::DeviceInformation(int handle, uint16_t* info, FileError* error) {
  // The console device's word as DOS gives it: also "special" (bit 4) and
  // "no end of file" (bit 6).
  constexpr uint16_t kConsole =
      kCharacterDevice | 0x0040 | 0x0010 | kConsoleOutput | kConsoleInput;
  constexpr uint16_t kFileOnDriveC = 2;
  if (handle >= kStdin && handle <= kStderr) {
    *info = front_end_.StreamIsConsole(handle) ? kConsole : kFileOnDriveC;
    return true;
  }
  File* file;
  if (!Find(handle, &file, error)) return false;
  *info = file == nullptr ? (kCharacterDevice | kNulDevice) : kFileOnDriveC;
  return true;
}

bool Dos::Commit(int handle, FileError* error) {
  if (handle == kStdout || handle == kStderr) return true;
  File* file;
  if (!Find(handle, &file, error)) return false;
  return file == nullptr || file->Commit(error);
}

bool Dos::Stat(int handle, FileInfo* info, FileError* error) {
  File* file;
  if (!Find(handle, &file, error)) return false;
  if (file == nullptr) {
    *info = FileInfo{};
    return true;
  }
  return file->Stat(info, error);
}

bool Dos::Stat(const std::string& name, FileInfo* info, FileError* error) {
  if (IsNulDevice(name)) {
    *info = FileInfo{};
    return true;
  }
  return file_system_.Stat(name, info, error);
}

bool Dos::GetAttributes(const std::string& name, uint16_t* attributes,
                        FileError* error) {
  if (!IsNulDevice(name) && file_system_.IsDirectory(name)) {
    *attributes = kDirectoryAttribute;
    return true;
  }
  FileInfo info;
  if (!Stat(name, &info, error)) return false;
  *attributes = kArchiveAttribute;
  return true;
}

bool Dos::Close(int handle, FileError* error) {
  auto it = files_.find(handle);
  if (it == files_.end()) {
    *error = FileError::kNotOpen;
    return false;
  }
  std::unique_ptr<File> file = std::move(it->second);
  files_.erase(it);
  return file == nullptr || file->Close(error);
}

bool Dos::Delete(const std::string& name, FileError* error) {
  if (IsNulDevice(name)) return true;
  return file_system_.Delete(name, error);
}

bool Dos::CreateUnique(const std::string& beside, int* handle,
                       std::string* created, FileError* error) {
  if (IsNulDevice(beside)) {
    *error = FileError::kUnknownDevice;
    return false;
  }
  std::unique_ptr<File> file =
      file_system_.CreateBeside(beside, created, error);
  if (!file) return false;
  int h = 5;
  while (files_.count(h)) ++h;
  files_[h] = std::move(file);
  *handle = h;
  return true;
}

bool Dos::Rename(const std::string& from, const std::string& to,
                 FileError* error) {
  if (IsNulDevice(from) || IsNulDevice(to)) {
    *error = FileError::kUnknownDevice;
    return false;
  }
  return file_system_.Rename(from, to, error);
}

bool Dos::RenameNoReplace(const std::string& from, const std::string& to,
                          FileError* error) {
  if (IsNulDevice(from) || IsNulDevice(to)) {
    *error = FileError::kUnknownDevice;
    return false;
  }
  return file_system_.RenameNoReplace(from, to, error);
}

}  // namespace pc
