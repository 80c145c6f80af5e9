#include "pc/dos.h"

#include <algorithm>
#include <cctype>

#include "pc/assert.h"
#include "pc/front_end.h"

namespace pc {

Dos::Dos(FileSystem& files, FrontEnd& front_end)
    : file_system_(files), front_end_(front_end) {}

Dos::~Dos() { CloseAll(); }

void Dos::CloseAll() {
  for (auto& [handle, open] : files_) {
    if (open.file) {
      // The run is ending; a file that fails to close has nobody to tell.
      FileError ignored;
      (void)open.file->Close(&ignored);
    }
  }
  files_.clear();
}

void Dos::Reset() {
  CloseAll();
  drives_ = Drives();
  temporaries_.clear();
}

bool Dos::MountDrive(int drive, const std::string& folder, FileError* error) {
  DOSUTILS_ASSERT(drive >= 0 && drive < Drives::kCount);
  if (!Drives::FolderIsValid(folder)) {
    *error = FileError::kBadName;
    return false;
  }
  drives_.Mount(drive, folder);
  return true;
}

void Dos::SelectDrive(int drive) {
  DOSUTILS_ASSERT(drive >= 0 && drive < Drives::kCount);
  drives_.Select(drive);
}

bool Dos::ChangeDirectory(const std::string& path, FileError* error) {
  Drives::Location where;
  if (!drives_.Locate(path, &where, error)) return false;
  const std::string& folder = *drives_.folder(where.drive);
  if (!folder.empty() && !file_system_.IsDirectory(folder)) {
    *error = FileError::kOffline;
    return false;
  }
  where.folder_end = false;
  if (!where.parts.empty() &&
      !file_system_.IsDirectory(drives_.HostName(where))) {
    *error = FileError::kNotFound;
    return false;
  }
  drives_.SetDirectory(where.drive, std::move(where.parts));
  return true;
}

bool Dos::Locate(const std::string& name, std::string* host, int* drive,
                 FileError* error) {
  if (auto it = temporaries_.find(name); it != temporaries_.end()) {
    *host = name;
    *drive = it->second;
    return true;
  }
  Drives::Location where;
  if (!drives_.Locate(name, &where, error)) return false;
  // A folder that is gone is a drive without its disk.
  const std::string& folder = *drives_.folder(where.drive);
  if (!folder.empty() && !file_system_.IsDirectory(folder)) {
    *error = FileError::kOffline;
    return false;
  }
  *host = drives_.HostName(where);
  *drive = where.drive;
  return true;
}

int Dos::AddHandle(std::unique_ptr<File> file, int drive) {
  int h = 5;
  while (files_.count(h)) ++h;
  files_[h] = OpenFile{std::move(file), drive};
  return h;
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
  std::string host;
  int drive;
  if (!Locate(name, &host, &drive, error)) return false;
  std::unique_ptr<File> file;
  if (!IsNulDevice(name)) {
    file = file_system_.Open(host, mode, error);
    if (!file) return false;
  }
  *handle = AddHandle(std::move(file), drive);
  return true;
}

bool Dos::Find(int handle, File** file, FileError* error) {
  auto it = files_.find(handle);
  if (it == files_.end()) {
    *error = FileError::kNotOpen;
    return false;
  }
  *file = it->second.file.get();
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

void Dos::WriteStream(int handle, std::string_view text) {
  DOSUTILS_ASSERT(handle == kStdout || handle == kStderr);
  front_end_.WriteStream(handle, reinterpret_cast<const uint8_t*>(text.data()),
                         text.size());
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
  constexpr uint16_t kFileOnDriveC = Drives::kDriveC;
  if (handle >= kStdin && handle <= kStderr) {
    *info = front_end_.StreamIsConsole(handle) ? kConsole : kFileOnDriveC;
    return true;
  }
  auto it = files_.find(handle);
  if (it == files_.end()) {
    *error = FileError::kNotOpen;
    return false;
  }
  *info = it->second.file == nullptr ? (kCharacterDevice | kNulDevice)
                                     : static_cast<uint16_t>(it->second.drive);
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
  std::string host;
  int drive;
  if (!Locate(name, &host, &drive, error)) return false;
  if (IsNulDevice(name)) {
    *info = FileInfo{};
    return true;
  }
  return file_system_.Stat(host, info, error);
}

bool Dos::GetAttributes(const std::string& name, uint16_t* attributes,
                        FileError* error) {
  std::string host;
  int drive;
  if (!Locate(name, &host, &drive, error)) return false;
  if (!IsNulDevice(name) && file_system_.IsDirectory(host)) {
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
  std::unique_ptr<File> file = std::move(it->second.file);
  files_.erase(it);
  return file == nullptr || file->Close(error);
}

bool Dos::Delete(const std::string& name, FileError* error) {
  std::string host;
  int drive;
  if (!Locate(name, &host, &drive, error)) return false;
  if (IsNulDevice(name)) return true;
  if (!file_system_.Delete(host, error)) return false;
  temporaries_.erase(name);
  return true;
}

bool Dos::CreateUnique(const std::string& beside, int* handle,
                       std::string* created, FileError* error) {
  std::string host;
  int drive;
  if (!Locate(beside, &host, &drive, error)) return false;
  if (IsNulDevice(beside)) {
    *error = FileError::kUnknownDevice;
    return false;
  }
  std::unique_ptr<File> file = file_system_.CreateBeside(host, created, error);
  if (!file) return false;
  temporaries_[*created] = drive;
  *handle = AddHandle(std::move(file), drive);
  return true;
}

bool Dos::Rename(const std::string& from, const std::string& to,
                 FileError* error) {
  return Move(from, to, /*no_replace=*/false, error);
}

bool Dos::RenameNoReplace(const std::string& from, const std::string& to,
                          FileError* error) {
  return Move(from, to, /*no_replace=*/true, error);
}

bool Dos::Move(const std::string& from, const std::string& to, bool no_replace,
               FileError* error) {
  std::string from_host, to_host;
  int from_drive, to_drive;
  if (!Locate(from, &from_host, &from_drive, error) ||
      !Locate(to, &to_host, &to_drive, error)) {
    return false;
  }
  if (IsNulDevice(from) || IsNulDevice(to)) {
    *error = FileError::kUnknownDevice;
    return false;
  }
  const bool moved =
      no_replace ? file_system_.RenameNoReplace(from_host, to_host, error)
                 : file_system_.Rename(from_host, to_host, error);
  if (moved) temporaries_.erase(from);
  return moved;
}

}  // namespace pc
