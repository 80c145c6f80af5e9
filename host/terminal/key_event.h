#ifndef HOST_TERMINAL_KEY_EVENT_H_
#define HOST_TERMINAL_KEY_EVENT_H_

#include <cstdint>
#include <iosfwd>
#include <string>

#include "pc/key_press.h"

namespace pc {

// Where the keys come from.
enum class KeyInput : uint8_t {
  kTerminal,  // LF is Ctrl-Enter (the byte that Ctrl-J and Ctrl-Enter send).
  kScript,    // Lines of a file: LF, CR and CR LF are each one Enter, and
              // BS and DEL are Backspace.
};

// What one key (or one terminal report) means to the emulated PC: a key
// pressed on its keyboard, or news of the terminal.
struct KeyEvent {
  enum class Kind : uint8_t {
    kPress,       // A key is pressed (press, for Machine::Press).
    kCapsState,   // The terminal reports its Caps Lock state (caps_on).
    kKittyReply,  // The terminal answered the keyboard protocol's query.
  };
  Kind kind = Kind::kPress;
  KeyPress press;
  // The press is a character as the terminal typed it, in the case that
  // the terminal's own Caps Lock gave it. Where the PC's Caps Lock follows
  // the terminal's, it must not swap the case again.
  bool typed = false;
  bool caps_on = false;

  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;

  static KeyEvent Press(const KeyPress& p) { return {Kind::kPress, p, false}; }
  static KeyEvent Typed(const KeyPress& p) {
    return {Kind::kPress, p, /*typed=*/true};
  }
  static KeyEvent CapsState(bool on) {
    return {Kind::kCapsState, {}, false, on};
  }
  static KeyEvent KittyReply() { return {Kind::kKittyReply, {}}; }
};

// Returns the name of the event's press (pc::key::Name), "Caps Lock
// reported on", "Caps Lock reported off" or "kitty reply".
std::string Describe(const KeyEvent& event);
void PrintTo(const KeyEvent& event, std::ostream* os);

}  // namespace pc

#endif  // HOST_TERMINAL_KEY_EVENT_H_
