#ifndef HOST_TEMPORARY_FILES_H_
#define HOST_TEMPORARY_FILES_H_

#include <string>

namespace pc {

// A registry of the host files that must not outlive the process. An
// example is the new file of a save, which is written beside the name it
// will replace and lasts until it is renamed over that name or removed. A
// handler of a signal that ends the process calls RemoveTemporaryFiles() so
// that no such file is left behind.
//
// The registry holds at most kMaxTemporaryFiles files at a time, each with a
// path shorter than kMaxTemporaryPath bytes.
inline constexpr int kMaxTemporaryFiles = 8;
inline constexpr int kMaxTemporaryPath = 4096;

// Registers path and returns its slot. Returns -1 when no slot is free or
// the path is too long; the caller then does without the file or removes it
// itself.
int RegisterTemporaryFile(const std::string& path);

// Forgets the file of slot once the file is gone or has its final name. A
// slot of -1 is ignored.
void ReleaseTemporaryFile(int slot);

// Unlinks every registered file and forgets it. This function is
// async-signal-safe: it calls only unlink and touches only memory that was
// set up beforehand.
void RemoveTemporaryFiles();

}  // namespace pc

#endif  // HOST_TEMPORARY_FILES_H_
