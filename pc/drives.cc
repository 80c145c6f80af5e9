/*
 * Turns DOS names into host names in two steps. Locate splits a name into a drive and a list of
 * parts, starting from the current drive and that drive's directory, and HostName joins those
 * parts to the drive's folder. Mount, Select and SetDirectory change the state that Locate reads.
 * Mount also clears the drive's directory, so a SetDirectory for the new disk must come after it.
 * The parsers at the end only turn text into settings and change no drive.
 */
#include "pc/drives.h"

#include <utility>

#include "pc/assert.h"

namespace pc {
namespace {

bool IsAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// letter must be an ASCII letter. The capitals come before 'a' in ASCII, so one comparison tells
// the cases apart: 'c' and 'C' both give 2.
int DriveOfLetter(char letter) {
  return letter >= 'a' ? letter - 'a' : letter - 'A';
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

// An empty string counts as a disk, unlike an unset entry. HostName puts no "/" after it, so names
// stay relative to the working folder.
Drives::Drives() { folders_[kDriveC] = ""; }

bool Drives::FolderIsValid(std::string_view folder) {
  return !folder.empty() && folder.find('\\') == std::string_view::npos &&
         folder.find('\0') == std::string_view::npos;
}

void Drives::Mount(int drive, const std::string& folder) {
  DOSUTILS_ASSERT(drive >= 0 && drive < kCount);
  DOSUTILS_ASSERT(FolderIsValid(folder));
  // "/media/floppy/" and "/media/floppy" are the same folder; "/" stays.
  std::string kept = folder;
  while (kept.size() > 1 && kept.back() == '/') kept.pop_back();
  folders_[drive] = std::move(kept);
  directories_[drive].clear();
}

void Drives::Select(int drive) {
  DOSUTILS_ASSERT(drive >= 0 && drive < kCount);
  current_ = drive;
}

const std::optional<std::string>& Drives::folder(int drive) const {
  DOSUTILS_ASSERT(drive >= 0 && drive < kCount);
  return folders_[drive];
}

const std::vector<std::string>& Drives::directory(int drive) const {
  DOSUTILS_ASSERT(drive >= 0 && drive < kCount);
  return directories_[drive];
}

// Each part must be one plain folder name, because Locate drops one part for each "..".
void Drives::SetDirectory(int drive, std::vector<std::string> parts) {
  DOSUTILS_ASSERT(drive >= 0 && drive < kCount);
  directories_[drive] = std::move(parts);
}

bool Drives::Locate(std::string_view name, Location* where,
                    FileError* error) const {
  if (name.empty() || name.find('\0') != std::string_view::npos) {
    *error = FileError::kBadName;
    return false;
  }
  int drive = current_;
  std::string_view path = name;
  if (const size_t colon = name.find(':'); colon != std::string_view::npos) {
    // Only a drive letter comes before a colon, and only one colon.
    if (colon != 1 || !IsAsciiLetter(name[0]) ||
        name.find(':', colon + 1) != std::string_view::npos ||
        name.size() == 2) {
      *error = FileError::kBadName;
      return false;
    }
    drive = DriveOfLetter(name[0]);
    path = name.substr(2);
  }
  // This check comes before the walk, so "Z:..\X.SPC" without a disk in Z: gives kOffline, not
  // kNotFound.
  if (!folders_[drive]) {
    *error = FileError::kOffline;
    return false;
  }
  Location found;
  found.drive = drive;
  // front() needs at least one character, and path has one: an empty name and a bare "C:" were
  // refused above.
  if (!IsSeparator(path.front())) found.parts = directories_[drive];
  size_t start = 0;
  std::string_view part;
  // With <=, a final separator yields one more, empty part: "SUB\" gives "SUB" and then "", which
  // sets folder_end.
  while (start <= path.size()) {
    size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    part = path.substr(start, end - start);
    if (part == "..") {
      if (found.parts.empty()) {
        // The root has no folder above it.
        *error = FileError::kNotFound;
        return false;
      }
      found.parts.pop_back();
    } else if (!part.empty() && part != ".") {
      found.parts.emplace_back(part);
    }
    start = end + 1;
  }
  // "SUB\", "SUB\." and "SUB\X\.." name the folder, not a file in it.
  found.folder_end = part.empty() || part == "." || part == "..";
  *where = std::move(found);
  return true;
}

std::string Drives::HostName(const Location& where) const {
  DOSUTILS_ASSERT(where.drive >= 0 && where.drive < kCount &&
                  folders_[where.drive]);
  std::string path = *folders_[where.drive];
  for (const std::string& part : where.parts) {
    // A folder of "/" already ends in the separator, so "/" and "X" give "/X".
    if (!path.empty() && path.back() != '/') path += '/';
    path += part;
  }
  if (path.empty()) return ".";
  if (where.folder_end && !where.parts.empty()) path += '/';
  return path;
}

bool ParseDriveSetting(std::string_view text, DriveSetting* setting) {
  if (text.size() < 2 || !IsAsciiLetter(text[0]) || text[1] != ':') {
    return false;
  }
  const std::string_view folder = text.substr(2);
  if (!folder.empty() && !Drives::FolderIsValid(folder)) return false;
  setting->drive = DriveOfLetter(text[0]);
  setting->folder = std::string(folder);
  return true;
}

bool ParseDriveList(std::string_view text, std::vector<DriveSetting>* settings,
                    std::string* bad) {
  // Collected apart, so that *settings keeps its old value when a later item fails.
  std::vector<DriveSetting> parsed;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view item = text.substr(start, end - start);
    if (!item.empty()) {
      DriveSetting setting;
      if (!ParseDriveSetting(item, &setting)) {
        *bad = std::string(item);
        return false;
      }
      parsed.push_back(std::move(setting));
    }
    start = end + 1;
  }
  *settings = std::move(parsed);
  return true;
}

}  // namespace pc
