#include "host/terminal/terminal_front_end.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>

#include "host/terminal/screen_renderer.h"
#include "host/terminal/stream_look.h"
#include "host/terminal/terminfo.h"
#include "pc/machine.h"

namespace pc {
namespace {

constexpr const char* kTerminalClosed = "the terminal was closed";

// Reads the description of the terminal for the window's current size. It
// is read in a UTF-8 locale, since ncurses draws the glyphs in UTF-8 only
// if the locale says so when it starts.
TerminalDescription Describe(TerminalPort& port) {
  UseUtf8Locale();
  std::optional<std::pair<int, int>> size;
  int rows = 0, cols = 0;
  if (port.OpenTerminal() && port.WindowSize(&rows, &cols)) {
    size = std::make_pair(rows, cols);
  }
  return TerminalDescription(TerminalEnvironment::Of(port), size);
}

}  // namespace

TerminalFrontEnd::TerminalFrontEnd(TerminalPort& port, StandardStreams& streams,
                                   const TerminalOptions& options)
    : port_(port),
      streams_(streams),
      options_(options),
      description_(Describe(port)),
      session_(port, description_),
      keys_(port, KeyDecoder::Input::kTerminal) {
  KeyDecoder& decoder = keys_.decoder();
  if (port_.OpenTerminal()) decoder.SetLinuxConsole(port_.IsLinuxConsole());
  AddTerminfoKeys(description_, decoder);
  decoder.SetKeypadPositions(description_.family().keypad_positions);
  decoder.SetLineFeedIsPadEnter(description_.family().line_feed_is_pad_enter);
  keys_.OnKittyReply([this] { session_.UseKitty(); });
}

void TerminalFrontEnd::HandleEvents() {
  unsigned events = port_.TakeEvents();
  if ((events & TerminalPort::kBreak) != 0) break_request_ = true;
  // A continue draws the whole screen at the current size anyway.
  if ((events & TerminalPort::kContinued) != 0) {
    session_.Continued(Image());
  } else if ((events & TerminalPort::kResized) != 0) {
    session_.Resized(Image());
  }
}

bool TerminalFrontEnd::ServeBreakRequest(Machine& machine) {
  port_.SetBreakEnds(machine.BreakVectorIsDefault());
  HandleEvents();
  if (!break_request_) return false;
  break_request_ = false;
  machine.CtrlBreak();
  return true;
}

void TerminalFrontEnd::WaitForKey(Machine& machine) {
  machine_ = &machine;
  if (ServeBreakRequest(machine)) return;
  if (keys_.Deliver(machine, !session_.fits())) return;
  session_.Show(Image());
  if (!session_.asked() && !keys_.pending() && !keys_.ready() &&
      !port_.InputWaiting()) {
    session_.AskKeyboardProtocol();
  }
  for (;;) {
    if (ended_) {
      keys_.Flush();
      if (keys_.Deliver(machine, !session_.fits())) return;
      throw PowerOff{2, kTerminalClosed};
    }
    switch (keys_.Read(keys_.WaitTimeout())) {
      case KeyDelivery::Fill::kEnded:
        ended_ = true;
        break;
      case KeyDelivery::Fill::kEvent:
      case KeyDelivery::Fill::kIdle:
        break;
    }
    if (ServeBreakRequest(machine)) return;
    if (keys_.Deliver(machine, !session_.fits())) return;
  }
}

void TerminalFrontEnd::PollKeys(Machine& machine, int empty_polls) {
  machine_ = &machine;
  if (ServeBreakRequest(machine)) return;
  // Each check for a key takes the next key that the terminal has sent, so
  // that the program's discards of type-ahead find every key typed.
  if (keys_.Deliver(machine, !session_.fits())) return;
  while (session_.state() == TerminalSession::State::kTaken && !ended_) {
    KeyDelivery::Fill fill = keys_.Read(0);
    if (fill == KeyDelivery::Fill::kEvent) {
      HandleEvents();
      continue;
    }
    if (fill == KeyDelivery::Fill::kEnded) ended_ = true;
    if (!keys_.ready()) break;
    if (keys_.Deliver(machine, !session_.fits())) return;
  }
  if (empty_polls >= kPollsThatWait) WaitForKey(machine);
}

void TerminalFrontEnd::Idle(Machine& machine, uint32_t microseconds) {
  machine_ = &machine;
  const TerminalPort::Clock::time_point deadline =
      port_.Now() + std::chrono::microseconds(microseconds);
  // Whatever the program has put on the screen since it last waited (such
  // as a message saying that it is waiting) is shown now.
  if (session_.state() == TerminalSession::State::kTaken) {
    session_.Show(Image());
  }
  for (;;) {
    if (ServeBreakRequest(machine)) return;
    if (keys_.Deliver(machine, !session_.fits())) return;
    const auto left = deadline - port_.Now();
    if (left <= TerminalPort::Clock::duration::zero()) return;
    // The time left is rounded up, so that the last wait is not one of 0 ms.
    int ms = static_cast<int>(
        std::chrono::ceil<std::chrono::milliseconds>(left).count());
    if (session_.state() != TerminalSession::State::kTaken || ended_) {
      port_.Sleep(ms);
      continue;
    }
    if (keys_.pending()) ms = std::min(ms, keys_.WaitTimeout());
    if (keys_.Read(ms) == KeyDelivery::Fill::kEnded) ended_ = true;
  }
}

void TerminalFrontEnd::ServiceCalled() {
  // Only in the program's modes does every typed byte count as waiting; in
  // the shell's modes, only the bytes of whole lines do.
  if (session_.state() == TerminalSession::State::kTaken) keys_.Watch();
}

void TerminalFrontEnd::Beep() {
  if (machine_ == nullptr) {
    session_.Write("\a");
    return;
  }
  session_.Beep(Image());
}

void TerminalFrontEnd::Suspend() {
  if (session_.state() != TerminalSession::State::kTaken) return;
  ScreenImage latest = Image();
  session_.Suspend(&latest);
}

void TerminalFrontEnd::WriteStream(int handle, const uint8_t* data,
                                   size_t count) {
  Suspend();
  streams_.Write(handle == 2 ? 2 : 1,
                 std::string_view(reinterpret_cast<const char*>(data), count));
}

bool TerminalFrontEnd::StreamIsConsole(int handle) {
  return handle >= 0 && handle <= 2 && port_.IsTerminal(handle);
}

void TerminalFrontEnd::WriteStreamInAttribute(int handle, const uint8_t* data,
                                              size_t count, uint8_t attribute) {
  // With NO_COLOR, the text gets the monochrome display's renditions, as on
  // a terminal without colours.
  uint8_t mode = options_.no_colour    ? 7
                 : machine_ != nullptr ? machine_->video().mode()
                                       : 3;
  // Every character becomes a glyph, control codes too, so the only control
  // sequences written are those of the look.
  std::string text =
      TextInLook(std::string_view(reinterpret_cast<const char*>(data), count),
                 attribute, mode, description_);
  Suspend();
  streams_.WritePlain(handle == 2 ? 2 : 1, text);
}

void TerminalFrontEnd::Teletype(Machine& machine, uint8_t) {
  port_.SetBreakEnds(machine.BreakVectorIsDefault());
}

void TerminalFrontEnd::Finish() {
  if (machine_ == nullptr) return;
  ScreenImage image = Image();
  if (!options_.console_program) {
    session_.End(&image, false);
    return;
  }
  // A terminal that was refused, or never showed the screen, gets nothing.
  if (session_.state() == TerminalSession::State::kNotTaken) return;
  if (!description_.has_alternate_screen()) {
    session_.End(&image, true);
    return;
  }
  session_.End(nullptr, false);
  // The alternate screen is gone, so its text is written on the normal one.
  int last = image.LastTextRow();
  std::string text;
  for (int r = 0; r <= last; ++r) text += image.TrimmedRow(r) + "\n";
  session_.Write(text);
}

}  // namespace pc
