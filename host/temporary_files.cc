#include "host/temporary_files.h"

#include <unistd.h>

#include <atomic>
#include <cstring>

namespace pc {
namespace {

struct Slot {
  // Set once the path is complete and cleared before it changes, so that a
  // signal handler sees either a whole path or none.
  std::atomic<bool> used{false};
  char path[kMaxTemporaryPath] = {};
};

// The slots are zero at load time, so nothing has to run before main.
constinit Slot g_slots[kMaxTemporaryFiles];
static_assert(std::atomic<bool>::is_always_lock_free);

}  // namespace

int RegisterTemporaryFile(const std::string& path) {
  if (path.empty() || path.size() >= static_cast<size_t>(kMaxTemporaryPath)) {
    return -1;
  }
  for (int i = 0; i < kMaxTemporaryFiles; ++i) {
    Slot& slot = g_slots[i];
    if (slot.used.load()) continue;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    slot.used.store(true);
    return i;
  }
  return -1;
}

void ReleaseTemporaryFile(int slot) {
  if (slot < 0 || slot >= kMaxTemporaryFiles) return;
  g_slots[slot].used.store(false);
}

void RemoveTemporaryFiles() {
  for (Slot& slot : g_slots) {
    if (!slot.used.load()) continue;
    unlink(slot.path);
    slot.used.store(false);
  }
}

}  // namespace pc
