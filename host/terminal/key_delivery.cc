#include "host/terminal/key_delivery.h"

#include <algorithm>
#include <chrono>

#include "host/terminal/key_stand_ins.h"
#include "pc/front_end.h"
#include "pc/key_press.h"
#include "pc/keys.h"
#include "pc/memory.h"

namespace pc {
namespace {

// The shortest interval between two looks of Watch at the terminal's
// queue. It is short enough for the Esc timeout, and long enough that a
// call at every BIOS call costs almost nothing.
constexpr std::chrono::milliseconds kLookInterval{1};

bool IsLetterKey(uint8_t code) {
  return (code >= 0x10 && code <= 0x19) || (code >= 0x1E && code <= 0x26) ||
         (code >= 0x2C && code <= 0x32);
}

// Returns the press of a letter that the terminal typed, changed so that
// the PC's Caps Lock gives the letter in the case that the terminal typed:
// Shift is released if it is held and held if it is not.
KeyPress KeepingCase(KeyPress p) {
  if (!p.grey && IsLetterKey(p.scan)) {
    p.held = (p.held & KeyPress::kShift) != 0
                 ? static_cast<uint8_t>(p.held & ~KeyPress::kShift)
                 : static_cast<uint8_t>(p.held | KeyPress::kLeftShift);
  }
  return p;
}

bool EndsBlockedRun(const KeyEvent& e) {
  return e.kind == KeyEvent::Kind::kPress &&
         (key::IsCtrlWith(e.press, key::ScanCodeOf('c')) ||
          key::IsCtrlWith(e.press, key::ScanCodeOf('\\')));
}

}  // namespace

KeyDelivery::KeyDelivery(TerminalPort& port, KeyDecoder::Input input)
    : port_(port),
      one_at_a_time_(input == KeyDecoder::Input::kTerminal),
      decoder_(input) {}

int KeyDelivery::WaitTimeout() {
  if (!decoder_.Pending()) return -1;
  auto quiet = std::chrono::duration_cast<std::chrono::milliseconds>(
      port_.Now() - last_arrival_);
  auto left = std::chrono::milliseconds(kEscTimeoutMs) - quiet;
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

void KeyDelivery::Watch() {
  if (!one_at_a_time_) return;
  const Time now = port_.Now();
  if (last_look_ && now - *last_look_ < kLookInterval) return;
  Look();
}

void KeyDelivery::Look() {
  const Time now = port_.Now();
  last_look_ = now;
  const size_t waiting = port_.BytesWaiting();
  if (waiting > counted_) {
    arrivals_.push_back(Arrival{waiting - counted_, now});
    counted_ = waiting;
    return;
  }
  // Fewer bytes wait than were counted, so someone else (the shell, while
  // the program was stopped) has read the oldest ones.
  while (counted_ > waiting) {
    Arrival& oldest = arrivals_.front();
    const size_t gone = std::min(oldest.bytes, counted_ - waiting);
    oldest.bytes -= gone;
    counted_ -= gone;
    if (oldest.bytes == 0) arrivals_.pop_front();
  }
}

KeyDelivery::Time KeyDelivery::ArrivalOfNextByte() {
  if (arrivals_.empty()) return port_.Now();
  Arrival& oldest = arrivals_.front();
  const Time at = oldest.at;
  --counted_;
  if (--oldest.bytes == 0) arrivals_.pop_front();
  return at;
}

void KeyDelivery::Feed(uint8_t byte, Time at) {
  if (decoder_.Pending() &&
      at - last_arrival_ > std::chrono::milliseconds(kEscTimeoutMs)) {
    decoder_.Timeout();
  }
  decoder_.Feed(byte);
  last_arrival_ = at;
}

KeyDelivery::Fill KeyDelivery::Read(int timeout_ms) {
  for (;;) {
    uint8_t buf[256];
    size_t got = 0;
    switch (port_.ReadInput(buf, one_at_a_time_ ? 1 : sizeof buf, timeout_ms,
                            &got)) {
      case TerminalPort::Read::kEvent:
        return Fill::kEvent;
      case TerminalPort::Read::kEnded:
        return Fill::kEnded;
      case TerminalPort::Read::kTimedOut:
        if (decoder_.Pending() && WaitTimeout() == 0) decoder_.Timeout();
        return Fill::kIdle;
      case TerminalPort::Read::kBytes:
        break;
    }
    for (size_t i = 0; i < got; ++i) Feed(buf[i], ArrivalOfNextByte());
    if (!one_at_a_time_) return Fill::kIdle;
    // Notes what came with the byte, or since it came.
    Look();
    if (decoder_.Ready() > 0) return Fill::kIdle;
    // The rest of a sequence is on its way or already there, so the next
    // read takes only what is there, without waiting.
    timeout_ms = 0;
  }
}

bool KeyDelivery::Deliver(Machine& machine, bool blocked) {
  KeyEvent e;
  while (decoder_.Next(&e)) {
    if (blocked && e.kind != KeyEvent::Kind::kKittyReply) {
      // No key can reach the program, so these two keys are the only way
      // out.
      if (EndsBlockedRun(e)) throw PowerOff{130, ""};
      continue;
    }
    switch (e.kind) {
      case KeyEvent::Kind::kPress: {
        const bool caps = (machine.keyboard_flags() & kCapsLockBit) != 0;
        // If the terminal switched Caps Lock on, the typed text has its
        // case already.
        KeyPress p = e.typed && caps && !caps_by_toggle_
                         ? KeepingCase(e.press)
                         : PrintScreenStandIn(e.press);
        const bool queued = machine.Press(p);
        if (!p.grey && p.scan == scan::kCapsLock) {
          caps_by_toggle_ = (machine.keyboard_flags() & kCapsLockBit) != 0;
        }
        if (queued) return true;
        continue;
      }
      case KeyEvent::Kind::kCapsState:
        // The terminal applies its own Caps Lock to the text it sends.
        machine.SetCapsLock(e.caps_on);
        caps_by_toggle_ = false;
        continue;
      case KeyEvent::Kind::kKittyReply:
        if (!kitty_ && on_kitty_) {
          kitty_ = true;
          decoder_.SetKittyMode(true);
          on_kitty_();
        }
        continue;
    }
  }
  return false;
}

}  // namespace pc
