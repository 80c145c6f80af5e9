#ifndef HOST_HOST_TEMPORARY_FILES_H_
#define HOST_HOST_TEMPORARY_FILES_H_

#include <sys/stat.h>

#include <random>
#include <string>

#include "pc/file_error.h"

namespace pc {

// The new files of HostFileSystem::CreateBeside on the host: how one is
// made so that no signal can leave it behind unregistered and every other
// run can tell that it is alive, and how the files that dead runs left are
// found and removed.
//
// A live run's file carries an open file description lock on the whole of
// it, held by a descriptor of the run's own (owner_fd) until the file is
// renamed or deleted; the kernel gives it back when the run ends, however
// it ends. Where the kernel offers it (O_TMPFILE and linkat), the file is
// made without a name, locked, given its permissions, and only then linked
// under its name, so that no other run ever sees it unlocked. Elsewhere it
// is made with O_EXCL and locked at once; a sweep of another run that came
// in between takes it for a leftover, and the new file is then made again
// under another name.

// One new file: its path as made (folder and name), the descriptor to
// read and write it, the one that holds its lock (-1 where the file
// system cannot lock), and its slot in the registry of
// host/temporary_files.h.
struct OwnedTemporary {
  std::string path;
  int fd = -1;
  int owner_fd = -1;
  int slot = -1;
};

// Makes folder + base + "~" + eight random hexadecimal digits, with the
// permissions of like when it is given (its mode, and its owner and group
// where the process may set them), else those of a file made by open(2)
// with mode 0666; registers it with pc::RegisterTemporaryFile (by its
// absolute path) with every signal but the process's own faults held from
// the moment it has its name, so that a signal that ends the process
// finds it registered. folder is "" or ends in "/". On failure nothing is
// left and *error tells why.
bool CreateOwnedTemporary(const std::string& folder, const std::string& base,
                          const struct stat* like, std::mt19937_64& random,
                          OwnedTemporary* made, FileError* error);

// Deletes the files folder + base + "~XXXXXXXX" that no live run owns:
// each one whose whole-file lock this process can take (so nobody holds
// it) and that is still at its name. A file that cannot be opened for
// writing or locked (a live run's, another user's, or any on a file
// system without locks) is left alone.
void RemoveLeftovers(const std::string& folder, const std::string& base);

}  // namespace pc

#endif  // HOST_HOST_TEMPORARY_FILES_H_
