#ifndef HOST_TERMINAL_PIPE_FRONT_END_H_
#define HOST_TERMINAL_PIPE_FRONT_END_H_

#include <memory>

#include "host/terminal/host_front_end.h"
#include "host/terminal/key_delivery.h"
#include "host/terminal/standard_streams.h"
#include "host/terminal/terminal_description.h"
#include "host/terminal/terminal_host.h"
#include "host/terminal/terminal_port.h"

namespace pc {

// The front end for standard input that is not a terminal. Its bytes are
// decoded as script lines, where LF, CR and CR LF are one Enter each.
// Each wait of the program gets one key, and a check for a key finds none
// waiting, so that no discard of type-ahead swallows the lines after it.
// Nothing is drawn. A console program's teletype text goes to standard
// output as plain lines: each screen row as the teletype leaves it, and
// the unfinished last row at the end. When the input ends while the
// program waits, the run stops with PowerOff{2, kInputEnded}.
class PipeFrontEnd : public HostFrontEnd {
 public:
  static constexpr const char* kInputEnded =
      "input ended while the program was waiting for a key";

  PipeFrontEnd(TerminalPort& port, StandardStreams& streams,
               const TerminalOptions& options);

  void Finish() override;

  void WaitForKey(Machine& machine) override;
  void PollKeys(Machine& machine, int empty_polls) override;
  Clock::time_point Now() override { return port_.Now(); }
  // Sleeps. The input's lines are answers, which are read only when the
  // program waits for a key.
  void Idle(Machine& machine, uint32_t microseconds) override;
  void Beep() override {}
  void WriteStream(int handle, const uint8_t* data, size_t count) override;
  bool StreamIsConsole(int handle) override;
  void WriteStreamInAttribute(int handle, const uint8_t* data, size_t count,
                              uint8_t attribute) override;
  void Teletype(Machine& machine, uint8_t c) override;

 private:
  bool ServeBreakRequest(Machine& machine);
  void EmitConsoleRow(Machine& machine, int row);

  TerminalPort& port_;
  StandardStreams& streams_;
  TerminalOptions options_;
  KeyDelivery keys_;
  // The description, read for the look of text on a standard stream that
  // is a terminal.
  std::unique_ptr<TerminalDescription> description_;
  bool ended_ = false;
  bool break_request_ = false;
};

}  // namespace pc

#endif  // HOST_TERMINAL_PIPE_FRONT_END_H_
