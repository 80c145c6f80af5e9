#ifndef HOST_TERMINAL_TERMINAL_FRONT_END_H_
#define HOST_TERMINAL_TERMINAL_FRONT_END_H_

#include "host/terminal/host_front_end.h"
#include "host/terminal/key_delivery.h"
#include "host/terminal/screen_image.h"
#include "host/terminal/standard_streams.h"
#include "host/terminal/terminal_description.h"
#include "host/terminal/terminal_host.h"
#include "host/terminal/terminal_port.h"
#include "host/terminal/terminal_session.h"

namespace pc {

// The front end for users at a terminal, used when standard input is a
// terminal. It shows the emulated screen on the terminal and reads keys
// from standard input.
//
// The terminal is taken (see TerminalSession) the first time the program
// waits for a key. It is given back before anything goes to the host's
// standard output or error, and when the run ends. A key is read from the
// terminal only when the program waits for one (INT 16h AH=00h) or checks
// for one (AH=01h) while the BIOS keyboard buffer is empty (see
// KeyDelivery). The terminal is asked about the kitty keyboard protocol at
// the first wait that finds nothing typed, so that its answer comes before
// any key typed after the screen appeared. The terminal description is
// read once, when the front end is made, and it decides the colours both
// of the screen and of text written in the stream look.
class TerminalFrontEnd : public HostFrontEnd {
 public:
  TerminalFrontEnd(TerminalPort& port, StandardStreams& streams,
                   const TerminalOptions& options);

  uint8_t start_mode() const override { return description_.colours() ? 3 : 7; }
  void Finish() override;

  void WaitForKey(Machine& machine) override;
  void PollKeys(Machine& machine, int empty_polls) override;
  Clock::time_point Now() override { return port_.Now(); }
  // While the terminal is taken, brings the screen up to date, reads keys
  // as they come, and redraws the screen at once after a continue.
  // Otherwise, as in a command that never showed the screen, nothing is
  // read from the terminal.
  void Idle(Machine& machine, uint32_t microseconds) override;
  // Notes the bytes that have arrived from the terminal, so that an Esc
  // and a key typed some time apart while the program was busy stay two
  // keys.
  void ServiceCalled() override;
  void Beep() override;
  void WriteStream(int handle, const uint8_t* data, size_t count) override;
  // Returns whether the host's descriptor of the same number is a
  // terminal.
  bool StreamIsConsole(int handle) override;
  // Writes the text in the look that the screen gives the attribute in the
  // current video mode.
  void WriteStreamInAttribute(int handle, const uint8_t* data, size_t count,
                              uint8_t attribute) override;
  void Teletype(Machine& machine, uint8_t c) override;

 private:
  ScreenImage Image() const { return ScreenImage::Of(*machine_); }
  // Acts on the port's events: a resize, a continue or a break request.
  void HandleEvents();
  bool ServeBreakRequest(Machine& machine);
  // Gives the terminal back before the program's own output.
  void Suspend();

  TerminalPort& port_;
  StandardStreams& streams_;
  TerminalOptions options_;
  TerminalDescription description_;
  TerminalSession session_;
  KeyDelivery keys_;
  bool ended_ = false;
  bool break_request_ = false;
};

}  // namespace pc

#endif  // HOST_TERMINAL_TERMINAL_FRONT_END_H_
