#ifndef HOST_TERMINAL_STANDARD_STREAMS_H_
#define HOST_TERMINAL_STANDARD_STREAMS_H_

#include <string_view>

#include "host/terminal/terminal_port.h"

namespace pc {

// Standard output and error as both front ends write them: each write
// flushed at once, and the reason of the first one to standard output that
// fails kept for the report after the run.
class StandardStreams {
 public:
  explicit StandardStreams(TerminalPort& port) : port_(port) {}

  // To a terminal with its control characters made visible
  // (VisibleControls), to a file or pipe byte for byte. fd: 1 or 2.
  void Write(int fd, std::string_view bytes);
  // Byte for byte, whatever the stream is.
  void WritePlain(int fd, std::string_view bytes);
  // Flushes standard output once more; the errno of the first write to it
  // that failed in the run, or 0 when all got out.
  int OutputError();

 private:
  TerminalPort& port_;
  int output_error_ = 0;
  int terminal_[3] = {-1, -1, -1};  // IsTerminal, asked once
};

}  // namespace pc

#endif  // HOST_TERMINAL_STANDARD_STREAMS_H_
