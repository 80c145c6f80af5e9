#ifndef CUSTOMIZER_LOCK_WAIT_H_
#define CUSTOMIZER_LOCK_WAIT_H_

#include <cstdint>
#include <functional>

#include "pc/machine.h"

namespace customizer {

// LOCK_WAIT_SECONDS is how long the write-back waits for a lock that
// another program holds on the viewer's file, unless the command line asks
// for another wait. MAX_LOCK_WAIT_SECONDS is the longest wait that the
// command line may ask for.
constexpr int LOCK_WAIT_SECONDS = 10;
constexpr int MAX_LOCK_WAIT_SECONDS = 3600;

enum class LockResult {
  LOCKED,     // the lock is held
  NO_LOCKS,   // the file system cannot lock: nothing is held
  GAVE_UP,    // the user gave up the wait (F10 or Ctrl-Break)
  TIMED_OUT,  // another program held the lock for the whole wait
  FAILED,     // the lock was refused for another reason
};

// Waits for the write-back's lock in the way that a DOS program waits for a
// lock that another program may hold. DOS refuses at once a lock that
// another program holds (INT 21h AH=5Ch, lock violation), so the lock is
// tried again every LOCK_RETRY_MS on the BIOS clock (INT 1Ah AH=00h, with
// INT 15h AH=86h between two tries) until it is taken or the seconds of the
// wait have passed. When the keys are enabled, the keyboard is checked
// between tries (INT 16h): F10, Ctrl-Break and Ctrl-C give up the wait, and
// other keys are dropped.
class LockWait {
 public:
  static constexpr uint32_t LOCK_RETRY_MS = 50;

  LockWait(pc::Machine& machine, int seconds)
      : machine_(machine), seconds_(seconds) {}

  // Lets the keys give up the wait. waiting is called once, when another
  // program is found to hold the lock, so that the caller can say so.
  void give_up_by_keys(std::function<void()> waiting) {
    keys_ = true;
    waiting_ = std::move(waiting);
  }

  // Locks the whole of the file open on handle, that is, every offset that
  // a 32-bit file pointer reaches, as a DOS program locks a file.
  LockResult lock_whole(int handle);

  int seconds() const { return seconds_; }

 private:
  // Reads the tick count of the BIOS.
  uint32_t ticks();
  // Returns true when a key that gives up the wait was pressed.
  bool given_up_by_key();

  pc::Machine& machine_;
  const int seconds_;
  bool keys_ = false;
  std::function<void()> waiting_;
};

}  // namespace customizer

#endif  // CUSTOMIZER_LOCK_WAIT_H_
