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

// The front end for users at a terminal (standard input is one): the
// emulated screen on the terminal, keys from standard input.
//
// The terminal is taken (TerminalSession) the first time the program waits
// for a key, and given back before anything goes to the host's standard
// output or error, and when the run ends. A key is taken from the terminal
// only when the program waits for one (INT 16h AH=00h) or looks for one
// (AH=01h) and the BIOS keyboard buffer is empty (KeyDelivery). The kitty
// keyboard protocol is asked for at the first wait that finds nothing
// typed, so that the terminal's answer comes before any key typed after
// the screen appeared. The terminal description is read once, when the
// front end is made: it decides the colours of the screen and of the
// stream look alike.
class TerminalFrontEnd : public HostFrontEnd {
 public:
  TerminalFrontEnd(TerminalPort& port, StandardStreams& streams,
                   const TerminalOptions& options);

  uint8_t start_mode() const override { return description_.colours() ? 3 : 7; }
  void Finish() override;

  void WaitForKey(Machine& machine) override;
  void PollKeys(Machine& machine, int empty_polls) override;
  Clock::time_point Now() override { return port_.Now(); }
  // With the terminal taken, the screen is brought up to date, keys are
  // read as they come and a continue redraws the screen at once; otherwise
  // (a command that never showed the screen) nothing is read from the
  // terminal.
  void Idle(Machine& machine, uint32_t microseconds) override;
  // Notes the bytes that have arrived from the terminal, so that an Esc
  // and a key typed apart while the program was busy stay two keys.
  void ServiceCalled() override;
  void Beep() override;
  void WriteStream(int handle, const uint8_t* data, size_t count) override;
  // The host's descriptor of the same number is a terminal.
  bool StreamIsConsole(int handle) override;
  // In the look the screen gives the attribute in the current mode.
  void WriteStreamInAttribute(int handle, const uint8_t* data, size_t count,
                              uint8_t attribute) override;
  void Teletype(Machine& machine, uint8_t c) override;

 private:
  ScreenImage Image() const { return ScreenImage::Of(*machine_); }
  // Acts on the port's events: a resize, a continue, a break request.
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
