#ifndef PC_DRIVES_H_
#define PC_DRIVES_H_

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/file_error.h"

namespace pc {

// The drives A: to Z: of the emulated PC. Each drive either has a host
// folder as its disk or has no disk. A new table has the host's working
// folder as drive C:, makes C: the current drive and has no disk in any
// other drive. (When a program runs on the host,
// host/terminal/terminal_host.h makes C: the host's root instead, with the
// working folder as its current directory.) Each drive has its own current
// directory, which is the drive's root at first.
//
// A DOS name is found on the drives as follows:
//
//   - It may start with a drive letter (A to Z, in either case) and a
//     colon; a name without one is on the current drive. A colon anywhere
//     else, a drive that is not a letter, or a drive with nothing after its
//     colon makes the name invalid (kBadName). A drive without a disk is not
//     ready (kOffline, which DOS reports for an empty diskette drive).
//   - "\" and "/" both separate folders. A path that starts with one starts
//     at the drive's root; any other path starts at the drive's current
//     directory.
//   - "." names the folder it stands in, and ".." the folder above it.
//     These parts are resolved here, before the host sees the name, so that
//     a name never leads out of its drive's folder. The root has no folder
//     above it, so a ".." there names nothing (kNotFound, like DOS's "path
//     not found"). Symbolic links within the folder are left to the host,
//     which follows them as it always does, even to a file or folder
//     outside the drive.
//
// The result is a path within the drive. It becomes the host name that
// pc/dos_names.h resolves: the drive's folder and the parts, joined by
// "/".
class Drives {
 public:
  static constexpr int kCount = 26;
  static constexpr int kDriveC = 2;

  Drives();

  // Mounts the host folder as drive (0 for A:), with the drive's root as
  // its current directory. folder must be valid (FolderIsValid).
  void Mount(int drive, const std::string& folder);
  // True when folder can be a drive's folder: it is not empty and contains
  // neither "\" (which DOS names treat as a separator) nor a NUL.
  static bool FolderIsValid(std::string_view folder);

  // Makes drive the current drive. A drive without a disk may be current.
  void Select(int drive);
  int current() const { return current_; }

  // Returns the folder of drive, or nothing for a drive without a disk.
  const std::optional<std::string>& folder(int drive) const;
  // Returns the current directory of drive as the parts of its path from
  // the root.
  const std::vector<std::string>& directory(int drive) const;
  void SetDirectory(int drive, std::vector<std::string> parts);

  // The place of a name on the drives.
  struct Location {
    int drive = kDriveC;
    // The path from the drive's root, with one folder or file in each part.
    // It is empty for the root itself.
    std::vector<std::string> parts;
    // True when the name ends in a separator, "." or "..", so that it names
    // a folder.
    bool folder_end = false;
  };
  // Finds name by the rules above and stores its place in *where. On
  // failure, returns false and sets *error to kBadName, kOffline or
  // kNotFound.
  bool Locate(std::string_view name, Location* where, FileError* error) const;
  // Returns the host name of a place: its drive's folder and its parts,
  // joined by "/" ("." for the root of the working folder). The name of a
  // folder below the root gets a final "/", so that the host refuses to
  // open it as a file.
  std::string HostName(const Location& where) const;

 private:
  std::array<std::optional<std::string>, kCount> folders_;
  std::array<std::vector<std::string>, kCount> directories_;
  int current_ = kDriveC;
};

// One drive setting as the user gives it. "A:FOLDER" mounts the host folder
// FOLDER as drive A:, and "A:" alone makes A: the current drive. The letter
// may be given in either case.
struct DriveSetting {
  int drive = Drives::kDriveC;
  std::string folder;  // empty when the setting selects the drive
};

// Parses one setting. Returns false for text of any other form and for a
// folder that cannot be a drive's folder (Drives::FolderIsValid).
bool ParseDriveSetting(std::string_view text, DriveSetting* setting);

// Parses a list of settings separated by ";", in the form that
// DOSUTILS_DRIVES holds. Empty settings are skipped. On failure, *bad is set
// to the first setting that does not parse.
bool ParseDriveList(std::string_view text, std::vector<DriveSetting>* settings,
                    std::string* bad);

// The description of the expected form that the messages about a setting
// that does not parse show after the setting.
inline constexpr char kDriveSettingForm[] =
    "a drive letter and a colon, then a folder or nothing";

}  // namespace pc

#endif  // PC_DRIVES_H_
