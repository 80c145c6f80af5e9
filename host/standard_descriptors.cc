#include "host/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace pc {

bool OpenClosedStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // All three are opened read-only. A closed stdin then reads as the end
    // of input, and a write to a closed stdout or stderr still fails with
    // EBADF, as it would on the closed descriptor, so that lost output is
    // reported.
    int got = open("/dev/null", O_RDONLY);
    if (got < 0) return false;
    // The lower descriptors are open by now, so got is fd itself.
    if (got != fd) {
      bool moved = dup2(got, fd) == fd;
      close(got);
      if (!moved) return false;
    }
  }
  return true;
}

}  // namespace pc
