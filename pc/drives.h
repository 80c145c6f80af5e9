#ifndef PC_DRIVES_H_
#define PC_DRIVES_H_

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/file_error.h"

namespace pc {

// The drives A: to Z: of the emulated PC. A drive is a host folder (its
// disk), or it has no disk. A new table has C: as the host's working folder
// and as the current drive, and no disk in any other drive. (A run on the
// host makes C: the host's root instead, with the working folder as its
// current directory: host/terminal/terminal_host.h.) Each drive has a
// current directory of its own, its root to begin with.
//
// A DOS name is found on the drives so:
//
//   - It may start with a drive letter (A to Z, in either case) and a
//     colon; a name without one is on the current drive. A colon anywhere
//     else, a drive that is not a letter, and a drive with nothing after
//     its colon make no file name (kBadName). A drive without a disk is not
//     ready (kOffline, what DOS reports for an empty diskette drive).
//   - "\" and "/" both separate folders. A path that starts with one starts
//     at the drive's root, any other at the drive's current directory.
//   - "." is the folder it stands in, ".." the one above it. The names are
//     taken apart here, before the host sees them, so that a name never
//     leads out of its drive's folder: the root has no folder above it, and
//     a ".." there names nothing (kNotFound, as DOS's "path not found").
//     A symbolic link within the folder is the host's own business: it is
//     followed as the host follows it, also to a file or folder outside.
//
// What is left is a path within the drive, which becomes the host name of
// pc/dos_names.h: the drive's folder and the parts, joined by "/".
class Drives {
 public:
  static constexpr int kCount = 26;
  static constexpr int kDriveC = 2;

  Drives();

  // Gives drive (0 for A:) the host folder, with its root as the current
  // directory. folder must be a valid one (FolderIsValid).
  void Mount(int drive, const std::string& folder);
  // True when folder can be a drive's: not empty, and without "\" (which
  // DOS names take for a separator) or a NUL.
  static bool FolderIsValid(std::string_view folder);

  // Makes drive the current one; a drive without a disk may be current.
  void Select(int drive);
  int current() const { return current_; }

  // The folder of drive; none for a drive without a disk.
  const std::optional<std::string>& folder(int drive) const;
  // The current directory of drive, as the parts of its path from the root.
  const std::vector<std::string>& directory(int drive) const;
  void SetDirectory(int drive, std::vector<std::string> parts);

  // A name's place on the drives.
  struct Location {
    int drive = kDriveC;
    // The path from the drive's root, one folder or file a part; none for
    // the root itself.
    std::vector<std::string> parts;
    // The name ends in a separator, "." or "..": it names a folder.
    bool folder_end = false;
  };
  // Finds name by the rules above, or fails with kBadName, kOffline or
  // kNotFound.
  bool Locate(std::string_view name, Location* where, FileError* error) const;
  // The host name of a place: its drive's folder and its parts joined by
  // "/" ("." for the root of the working folder), with a final "/" for a
  // name of a folder below the root, so that the host refuses it as a file.
  std::string HostName(const Location& where) const;

 private:
  std::array<std::optional<std::string>, kCount> folders_;
  std::array<std::vector<std::string>, kCount> directories_;
  int current_ = kDriveC;
};

// One setting of the drives as the user gives it: "A:FOLDER" mounts the host
// folder FOLDER as drive A:, and "A:" alone makes A: the current drive. The
// letter may be given in either case.
struct DriveSetting {
  int drive = Drives::kDriveC;
  std::string folder;  // empty: select the drive
};

// Parses one setting; false for text of any other form, or a folder that
// cannot be a drive's (Drives::FolderIsValid).
bool ParseDriveSetting(std::string_view text, DriveSetting* setting);

// Parses a list of settings separated by ";" (empty ones are passed over),
// as DOSUTILS_DRIVES holds them. On failure *bad is the first setting that
// does not parse.
bool ParseDriveList(std::string_view text, std::vector<DriveSetting>* settings,
                    std::string* bad);

// What the messages about a setting that does not parse say after it.
inline constexpr char kDriveSettingForm[] =
    "a drive letter and a colon, then a folder or nothing";

}  // namespace pc

#endif  // PC_DRIVES_H_
