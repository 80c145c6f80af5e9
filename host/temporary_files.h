#ifndef HOST_TEMPORARY_FILES_H_
#define HOST_TEMPORARY_FILES_H_

#include <string>

namespace pc {

// The host files that must not outlive the process: a save's new file,
// written beside the name it will replace, until it is renamed over that
// name or removed. A handler of a signal that ends the process calls
// RemoveTemporaryFiles(), so that no such file is left behind.
//
// At most kMaxTemporaryFiles are registered at a time, each path shorter
// than kMaxTemporaryPath bytes.
inline constexpr int kMaxTemporaryFiles = 8;
inline constexpr int kMaxTemporaryPath = 4096;

// Registers path; returns its slot, or -1 when no slot is free or the path
// is too long (the caller then does without the file, or removes it itself).
int RegisterTemporaryFile(const std::string& path);

// The file of slot is gone or has its final name: forgets it. A slot of -1
// is ignored.
void ReleaseTemporaryFile(int slot);

// Unlinks every registered file and forgets it. Async-signal-safe: it calls
// only unlink and touches only memory set up before.
void RemoveTemporaryFiles();

}  // namespace pc

#endif  // HOST_TEMPORARY_FILES_H_
