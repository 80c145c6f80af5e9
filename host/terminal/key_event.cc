/*
 * Turns key events into readable text, which GoogleTest prints through PrintTo when a comparison
 * fails.
 */
#include "host/terminal/key_event.h"

#include <ostream>

namespace pc {

std::string Describe(const KeyEvent& event) {
  switch (event.kind) {
    case KeyEvent::Kind::kPress:
      return key::Name(event.press);
    case KeyEvent::Kind::kCapsState:
      return event.caps_on ? "Caps Lock reported on" : "Caps Lock reported off";
    case KeyEvent::Kind::kKittyReply:
      return "kitty reply";
  }
  // Reached only if kind holds none of the enumerators.
  return "";
}

void PrintTo(const KeyEvent& event, std::ostream* os) {
  *os << Describe(event);
}

}  // namespace pc
