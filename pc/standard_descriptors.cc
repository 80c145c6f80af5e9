#include "pc/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace pc {

bool OpenClosedStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // Reading from a closed stdin gives end of input; writes are dropped.
    int got = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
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
