// lock_holder [--posix] FILE
//
// Plays another program that locks FILE. It takes a write lock on the whole
// of FILE, waiting while another process holds one, prints "held" on
// standard output, and keeps the lock until it is killed. When it is
// stopped (kill -STOP), it keeps the lock for as long as it is stopped. The
// lock is an open file description lock. With --posix, it is a classic
// record lock owned by the process, which is the kind that most programs
// take.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  bool posix = argc == 3 && std::strcmp(argv[1], "--posix") == 0;
  if (argc != 2 && !posix) {
    std::fprintf(stderr, "usage: lock_holder [--posix] FILE\n");
    return 2;
  }
  const char* path = argv[argc - 1];
  const int fd = open(path, O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    std::fprintf(stderr, "lock_holder: %s: %s\n", path, std::strerror(errno));
    return 1;
  }
  struct flock range = {};
  range.l_type = F_WRLCK;
  range.l_whence = SEEK_SET;
  while (fcntl(fd, posix ? F_SETLKW : F_OFD_SETLKW, &range) != 0) {
    if (errno == EINTR) continue;
    std::fprintf(stderr, "lock_holder: %s: %s\n", path, std::strerror(errno));
    return 1;
  }
  std::printf("held\n");
  std::fflush(stdout);
  for (;;) pause();
}
