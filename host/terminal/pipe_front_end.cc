#include "host/terminal/pipe_front_end.h"

#include <chrono>
#include <string>
#include <string_view>

#include "host/terminal/screen_image.h"
#include "host/terminal/stream_look.h"
#include "pc/machine.h"

namespace pc {

PipeFrontEnd::PipeFrontEnd(TerminalPort& port, StandardStreams& streams,
                           const TerminalOptions& options)
    : port_(port),
      streams_(streams),
      options_(options),
      keys_(port, KeyDecoder::Input::kScript) {}

bool PipeFrontEnd::ServeBreakRequest(Machine& machine) {
  port_.SetBreakEnds(machine.BreakVectorIsDefault());
  if ((port_.TakeEvents() & TerminalPort::kBreak) != 0) break_request_ = true;
  if (!break_request_) return false;
  break_request_ = false;
  machine.CtrlBreak();
  return true;
}

void PipeFrontEnd::WaitForKey(Machine& machine) {
  for (;;) {
    if (ServeBreakRequest(machine)) return;
    if (keys_.Deliver(machine, false)) return;
    if (ended_) {
      keys_.Flush();
      if (keys_.Deliver(machine, false)) return;
      throw PowerOff{2, kInputEnded};
    }
    if (keys_.Read(keys_.WaitTimeout()) == KeyDelivery::Fill::kEnded) {
      ended_ = true;
    }
  }
}

void PipeFrontEnd::PollKeys(Machine& machine, int empty_polls) {
  if (ServeBreakRequest(machine)) return;
  if (empty_polls >= kPollsThatWait) WaitForKey(machine);
}

void PipeFrontEnd::Idle(Machine& machine, uint32_t microseconds) {
  const TerminalPort::Clock::time_point deadline =
      port_.Now() + std::chrono::microseconds(microseconds);
  for (;;) {
    if (ServeBreakRequest(machine)) return;
    const auto left = deadline - port_.Now();
    if (left <= TerminalPort::Clock::duration::zero()) return;
    port_.Sleep(static_cast<int>(
        std::chrono::ceil<std::chrono::milliseconds>(left).count()));
  }
}

void PipeFrontEnd::WriteStream(int handle, const uint8_t* data, size_t count) {
  streams_.Write(handle == 2 ? 2 : 1,
                 std::string_view(reinterpret_cast<const char*>(data), count));
}

bool PipeFrontEnd::StreamIsConsole(int handle) {
  return handle >= 0 && handle <= 2 && port_.IsTerminal(handle);
}

void PipeFrontEnd::WriteStreamInAttribute(int handle, const uint8_t* data,
                                          size_t count, uint8_t attribute) {
  if (description_ == nullptr) {
    description_ =
        std::make_unique<TerminalDescription>(TerminalEnvironment::Of(port_));
  }
  // With NO_COLOR, the text gets the monochrome display's renditions, as on
  // a terminal without colours.
  uint8_t mode = options_.no_colour    ? 7
                 : machine_ != nullptr ? machine_->video().mode()
                                       : 3;
  // Every character becomes a glyph, control codes too, so the only control
  // sequences written are those of the look.
  streams_.WritePlain(
      handle == 2 ? 2 : 1,
      TextInLook(std::string_view(reinterpret_cast<const char*>(data), count),
                 attribute, mode, *description_));
}

void PipeFrontEnd::EmitConsoleRow(Machine& machine, int row) {
  ScreenImage image = ScreenImage::Of(machine);
  if (row < 0 || row >= image.rows) return;
  streams_.WritePlain(1, image.TrimmedRow(row) + "\n");
}

void PipeFrontEnd::Teletype(Machine& machine, uint8_t c) {
  port_.SetBreakEnds(machine.BreakVectorIsDefault());
  if (!options_.console_program) return;
  // A row is complete when a line feed leaves it, or when a character in
  // the last column moves the cursor on. The complete row is then the row
  // just above the cursor, since the screen has scrolled if the cursor was
  // at the bottom.
  bool wrapped = c != 0x07 && c != 0x08 && c != 0x0A && c != 0x0D &&
                 machine.video().cursor_col() == 0;
  if (c == 0x0A || wrapped) {
    EmitConsoleRow(machine, machine.video().cursor_row() - 1);
  }
}

void PipeFrontEnd::Finish() {
  if (machine_ == nullptr || !options_.console_program) return;
  // Writes the line that the program left unfinished, such as a prompt.
  ScreenImage image = ScreenImage::Of(*machine_);
  if (!image.TrimmedRow(image.cursor_row).empty()) {
    EmitConsoleRow(*machine_, image.cursor_row);
  }
}

}  // namespace pc
