/*
 * Script methods append steps to one queue, and the machine's callbacks take them from its front,
 * so the order of the chained calls is the order in which the machine sees them. WaitForKey, Idle
 * and a long enough run of empty polls all go through TakeSteps. Only a wait turns a used-up
 * script into a PowerOff. Output runs the other way, into strings that a test reads afterwards.
 */
#include "pc/testing/headless.h"

#include <cstdio>

#include "pc/keys.h"
#include "pc/machine.h"

namespace pc {

HeadlessFrontEnd& HeadlessFrontEnd::Key(uint16_t key) {
  steps_.push_back({Kind::kKey, key});
  return *this;
}

// Adds a step for each key, so three keys serve three waits; TypeAhead stores its whole list as
// one step.
HeadlessFrontEnd& HeadlessFrontEnd::Keys(const std::vector<uint16_t>& keys) {
  for (uint16_t k : keys) Key(k);
  return *this;
}

HeadlessFrontEnd& HeadlessFrontEnd::Type(std::string_view text) {
  // Where char is signed, byte 82h is -126; the cast makes it 130 again.
  for (char c : text) Key(key::ForChar(static_cast<uint8_t>(c)));
  return *this;
}

HeadlessFrontEnd& HeadlessFrontEnd::Press(const KeyPress& press) {
  steps_.push_back({Kind::kPress, 0, press});
  return *this;
}

HeadlessFrontEnd& HeadlessFrontEnd::Ins() {
  steps_.push_back({Kind::kIns});
  return *this;
}

HeadlessFrontEnd& HeadlessFrontEnd::Caps(bool on) {
  steps_.push_back({on ? Kind::kCapsOn : Kind::kCapsOff});
  return *this;
}

HeadlessFrontEnd& HeadlessFrontEnd::CtrlBreak() {
  steps_.push_back({Kind::kBreak});
  return *this;
}

HeadlessFrontEnd& HeadlessFrontEnd::TypeAhead(
    const std::vector<uint16_t>& keys) {
  steps_.push_back({Kind::kAhead, 0, {}, keys});
  return *this;
}

HeadlessFrontEnd& HeadlessFrontEnd::Do(std::function<void()> action) {
  steps_.push_back({Kind::kAction, 0, {}, {}, std::move(action)});
  return *this;
}

HeadlessFrontEnd& HeadlessFrontEnd::AllowUnhandledServices() {
  allow_unhandled_ = true;
  return *this;
}

void HeadlessFrontEnd::ServiceUnhandled(uint8_t interrupt, uint16_t ax) {
  if (allow_unhandled_) return;
  // The longest message is 47 characters and a terminator, so it fits.
  char reason[64];
  std::snprintf(reason, sizeof reason,
                "INT %02Xh AX=%04Xh is not provided by the machine", interrupt,
                ax);
  throw PowerOff{kUnhandledService, reason};
}

void HeadlessFrontEnd::WaitForKey(Machine& machine) {
  // Trailing steps that queue no key still run before the throw: a script of only Caps(true) sets
  // the flag, then ends the run.
  if (!TakeSteps(machine)) {
    throw PowerOff{kScriptEnded, "the key script is used up"};
  }
}

void HeadlessFrontEnd::Idle(Machine& machine, uint32_t microseconds) {
  // The clock moves first, so an action taken during this idle already sees the later time.
  now_ += std::chrono::microseconds(microseconds);
  TakeSteps(machine);
}

bool HeadlessFrontEnd::TakeSteps(Machine& machine) {
  // Flag changes and actions apply at once; the first step that queues a
  // key ends the wait.
  while (!steps_.empty()) {
    // Moved out before the pop destroys the element. An action can therefore add steps, and
    // steps_left() no longer counts the running one.
    Step step = std::move(steps_.front());
    steps_.pop_front();
    switch (step.kind) {
      case Kind::kCapsOn:
        machine.SetCapsLock(true);
        continue;
      case Kind::kCapsOff:
        machine.SetCapsLock(false);
        continue;
      case Kind::kKey:
        machine.PressKey(step.key);
        return true;
      case Kind::kPress:
        if (machine.Press(step.press)) return true;
        continue;
      case Kind::kIns:
        machine.PressIns();
        return true;
      case Kind::kBreak:
        machine.CtrlBreak();
        return true;
      case Kind::kAhead:
        for (uint16_t k : step.ahead) machine.PressKey(k);
        // An empty list queues nothing, so the wait must go on to the next step.
        if (!step.ahead.empty()) return true;
        continue;
      case Kind::kAction:
        step.action();
        continue;
    }
  }
  return false;
}

void HeadlessFrontEnd::PollKeys(Machine& machine, int empty_polls) {
  if (empty_polls >= kPollsThatWait) WaitForKey(machine);
}

void HeadlessFrontEnd::WriteStream(int handle, const uint8_t* data,
                                   size_t count) {
  // Every handle except 2 lands in out_.
  std::string& to = handle == 2 ? err_ : out_;
  to.append(reinterpret_cast<const char*>(data), count);
}

HeadlessFrontEnd& HeadlessFrontEnd::SetConsoleStream(int handle, bool console) {
  // Other handles would index past the three flags; they are ignored here and StreamIsConsole
  // reports false for them.
  if (handle >= 0 && handle <= 2) console_[handle] = console;
  return *this;
}

bool HeadlessFrontEnd::StreamIsConsole(int handle) {
  return handle >= 0 && handle <= 2 && console_[handle];
}

void HeadlessFrontEnd::WriteStreamInAttribute(int handle, const uint8_t* data,
                                              size_t count, uint8_t attribute) {
  in_attribute_.push_back(
      {handle, attribute,
       std::string(reinterpret_cast<const char*>(data), count)});
  WriteStream(handle, data, count);
}

void HeadlessFrontEnd::Teletype(Machine& machine, uint8_t c) {
  (void)machine;
  teletype_.push_back(static_cast<char>(c));
}

}  // namespace pc
