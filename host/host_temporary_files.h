#ifndef HOST_HOST_TEMPORARY_FILES_H_
#define HOST_HOST_TEMPORARY_FILES_H_

#include <sys/stat.h>

#include <random>
#include <string>

#include "pc/file_error.h"

namespace pc {

// Makes and cleans up the new files of HostFileSystem::CreateBeside on the
// host. A file is made in such a way that no signal can leave it behind
// unregistered and that every other run can tell that its owner is alive.
// The files that dead runs left behind are found and removed.
//
// While its run is alive, a file carries an open file description lock on
// its whole length. A descriptor of the run's own (owner_fd) holds the lock
// until the file is renamed or deleted, and the kernel releases it when the
// run ends, however it ends. Where the kernel supports O_TMPFILE and linkat,
// the file is made without a name, locked and given its permissions, and
// only then linked under its name, so that no other run ever sees it
// unlocked. Elsewhere, the file is made with O_EXCL and locked at once. If
// another run's sweep comes in between, it takes the file for a leftover,
// and the new file is then made again under another name.

// A newly made temporary file: its path as made (folder and name), the
// descriptor for reading and writing it, the descriptor that holds its lock
// (-1 where the file system cannot lock), and its slot in the registry of
// host/temporary_files.h.
struct OwnedTemporary {
  std::string path;
  int fd = -1;
  int owner_fd = -1;
  int slot = -1;
};

// Makes the file folder + base + "~" + eight random hexadecimal digits. When
// like is given, the file gets its permissions: its mode, and its owner and
// group where the process may set them. Otherwise the file gets the
// permissions of a file made by open(2) with mode 0666. The file is
// registered with pc::RegisterTemporaryFile under its absolute path. From the
// moment the file has its name until it is registered, every signal except
// those of the process's own faults is blocked, so that a signal that ends
// the process finds the file registered. folder is either "" or ends in "/".
// On failure, nothing is left behind and *error tells why.
bool CreateOwnedTemporary(const std::string& folder, const std::string& base,
                          const struct stat* like, std::mt19937_64& random,
                          OwnedTemporary* made, FileError* error);

// Deletes the files folder + base + "~XXXXXXXX" that no live run owns. A file
// is deleted when this process can take the lock on its whole length (so no
// one else holds it) and the file is still at its name. A file that cannot
// be opened for writing or locked is left alone: this is the case for the
// file of a live run, a file of another user, and any file on a file system
// without locks.
void RemoveLeftovers(const std::string& folder, const std::string& base);

}  // namespace pc

#endif  // HOST_HOST_TEMPORARY_FILES_H_
