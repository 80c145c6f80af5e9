/*
 * Passes output to the port, with control characters made visible if the stream is a terminal, and
 * remembers standard output's first error.
 */
#include "host/terminal/standard_streams.h"

#include "host/terminal/visible_text.h"

namespace pc {

void StandardStreams::Write(int fd, std::string_view bytes) {
  int& terminal = terminal_[fd == 2 ? 2 : 1];
  if (terminal < 0) terminal = port_.IsTerminal(fd) ? 1 : 0;
  if (terminal == 1) {
    WritePlain(fd, VisibleControls(bytes));
  } else {
    WritePlain(fd, bytes);
  }
}

void StandardStreams::WritePlain(int fd, std::string_view bytes) {
  int error = 0;
  if (!port_.WriteStream(fd, bytes, &error) && fd != 2 && output_error_ == 0) {
    output_error_ = error;
  }
}

int StandardStreams::OutputError() {
  // The empty write goes through WritePlain, so a failure here is recorded before the return.
  WritePlain(1, "");
  return output_error_;
}

}  // namespace pc
