#include "pc/terminal/key_delivery.h"

#include <chrono>

#include "pc/front_end.h"
#include "pc/keys.h"

namespace pc {
namespace {

// Caps Lock as the PC's keyboard handler applies it: the case of letters
// is swapped (Shift with Caps Lock gives lower case).
uint16_t WithCapsLock(uint16_t word) {
  uint8_t ch = word & 0xFF;
  if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) {
    return static_cast<uint16_t>(word ^ 0x20);
  }
  return word;
}

bool EndsBlockedRun(const KeyEvent& e) {
  return e.kind == KeyEvent::Kind::kKey &&
         (e.word == key::ForChar(0x03) || e.word == key::ForChar(0x1C));
}

}  // namespace

KeyDelivery::KeyDelivery(TerminalPort& port, KeyDecoder::Input input)
    : port_(port),
      one_at_a_time_(input == KeyDecoder::Input::kTerminal),
      decoder_(input) {}

int KeyDelivery::WaitTimeout() {
  if (!decoder_.Pending()) return -1;
  auto quiet = std::chrono::duration_cast<std::chrono::milliseconds>(
      port_.Now() - last_input_);
  auto left = std::chrono::milliseconds(kEscTimeoutMs) - quiet;
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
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
    last_input_ = port_.Now();
    for (size_t i = 0; i < got; ++i) decoder_.Feed(buf[i]);
    if (!one_at_a_time_ || decoder_.Ready() > 0) return Fill::kIdle;
    // The rest of a sequence is on its way, or already there.
    timeout_ms = 0;
  }
}

bool KeyDelivery::Deliver(Machine& machine, bool blocked) {
  KeyEvent e;
  while (decoder_.Next(&e)) {
    if (blocked && e.kind != KeyEvent::Kind::kKittyReply) {
      // The program cannot be reached: these two are the way out.
      if (EndsBlockedRun(e)) throw PowerOff{130, ""};
      continue;
    }
    switch (e.kind) {
      case KeyEvent::Kind::kKey:
        machine.PressKey(caps_by_toggle_ && (machine.keyboard_flags() & 0x40)
                             ? WithCapsLock(e.word)
                             : e.word);
        return true;
      case KeyEvent::Kind::kIns:
        machine.PressIns();
        return true;
      case KeyEvent::Kind::kCtrlBreak:
        machine.CtrlBreak();
        return true;
      case KeyEvent::Kind::kCapsToggle: {
        bool on = (machine.keyboard_flags() & 0x40) == 0;
        machine.SetCapsLock(on);
        caps_by_toggle_ = on;
        continue;
      }
      case KeyEvent::Kind::kCapsState:
        // The terminal applies its own Caps Lock to the text it sends.
        machine.SetCapsLock(e.word != 0);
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
