#ifndef HOST_TERMINAL_STANDARD_STREAMS_H_
#define HOST_TERMINAL_STANDARD_STREAMS_H_

#include <string_view>

#include "host/terminal/terminal_port.h"

namespace pc {

// Standard output and error, as both front ends write them. Each write is
// flushed at once. The reason for the first failed write to standard
// output is kept for the report after the run.
class StandardStreams {
 public:
  explicit StandardStreams(TerminalPort& port) : port_(port) {}

  // Writes bytes to fd, which is 1 or 2. On a terminal, the control
  // characters are made visible (see VisibleControls); a file or pipe gets
  // the bytes unchanged.
  void Write(int fd, std::string_view bytes);
  // Writes bytes unchanged, whatever the stream is.
  void WritePlain(int fd, std::string_view bytes);
  // Flushes standard output once more. Returns the errno of the first write
  // to it that failed in the run, or 0 if every write got out.
  int OutputError();

 private:
  TerminalPort& port_;
  int output_error_ = 0;
  int terminal_[3] = {-1, -1, -1};  // IsTerminal, asked once for each fd.
};

}  // namespace pc

#endif  // HOST_TERMINAL_STANDARD_STREAMS_H_
