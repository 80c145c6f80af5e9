#ifndef PC_TERMINAL_KEY_DECODER_H_
#define PC_TERMINAL_KEY_DECODER_H_

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pc {

// What one key press (or one terminal report) means to the emulated PC.
struct KeyEvent {
  enum class Kind : uint8_t {
    kKey,         // word: a key word for the BIOS keyboard buffer
    kIns,         // Ins: the insert flag toggles, then 5200h is queued
    kCtrlBreak,   // the emulated Ctrl-Break key
    kCapsToggle,  // the Caps Lock toggle key
    kCapsState,   // the terminal reports its Caps Lock: word 1 on, 0 off
    kKittyReply,  // the terminal answered the keyboard-protocol query
  };
  Kind kind = Kind::kKey;
  uint16_t word = 0;
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;

  static KeyEvent Key(uint16_t w) { return {Kind::kKey, w}; }
  static KeyEvent Of(Kind k, uint16_t w = 0) { return {k, w}; }
};

// Turns the bytes a terminal sends into PC key events. A pure state
// machine: bytes go in through Feed, events come out through Next, and the
// caller calls Timeout when no byte has come for the Esc timeout while
// Pending() is true (a lone Esc, or a cut-off sequence).
//
// It understands plain text (ASCII and UTF-8, mapped onto the PC's
// characters), control characters, Alt as an Esc prefix, the CSI and SS3
// sequences of xterm and its descendants with their modifier parameters,
// the application keypad, rxvt's and the Linux console's variants,
// xterm's modifyOtherKeys (CSI 27;m;k~) and the kitty keyboard protocol
// (CSI k[:shifted];m[:event];text u), and sequences added from terminfo.
// Modifiers that the PC keyboard has no key word for are dropped (Shift-Up
// is Up). Keys the PC does not have stand in for what a terminal cannot
// send: F11 toggles Caps Lock, Ctrl-F11 is Ctrl-PrtSc, F12 (and Pause) is
// Ctrl-Break, and for keyboards without a keypad Shift-F11, Shift-F12 and
// Ctrl-Shift-F11 are the keypad's -, + and *.
class KeyDecoder {
 public:
  enum class Input {
    kTerminal,  // LF is Ctrl-Enter (the byte Ctrl-J and Ctrl-Enter send)
    kScript,    // lines of a file: LF, CR and CR LF are each one Enter, and
                // BS and DEL are Backspace
  };

  explicit KeyDecoder(Input input = Input::kTerminal) : input_(input) {}

  // A sequence the terminal's description names, checked before the
  // built-in rules.
  void AddSequence(std::string bytes, KeyEvent event);
  // The byte the terminal's Backspace key sends: DEL (7Fh, the default) or
  // BS (08h). With DEL, a BS byte is Ctrl-Backspace.
  void SetBackspaceByte(uint8_t byte) { backspace_byte_ = byte; }
  // In kitty mode every escape-coded key carries the lock modifiers, so
  // the Caps Lock state is taken from them.
  void SetKittyMode(bool on) { kitty_mode_ = on; }
  // The keys come from the Linux console, whose application keypad sends
  // + - * / as SS3 l, S, R, Q (its F1 to F4 are CSI [ A to D).
  void SetLinuxConsole(bool on) { linux_console_ = on; }

  void Feed(std::string_view bytes);
  void Feed(uint8_t byte);
  bool Pending() const { return !seq_.empty() || !utf8_.empty(); }
  // Events decoded and not yet taken by Next.
  size_t Ready() const { return out_.size(); }
  void Timeout();
  bool Next(KeyEvent* event);

  // Feeds bytes, times out what is left, and returns every event.
  std::vector<KeyEvent> DecodeAll(std::string_view bytes);

 private:
  struct Mods {
    bool shift = false;
    bool alt = false;
    bool ctrl = false;
  };
  // Keys that arrive as escape sequences.
  enum class Fn {
    kNone,
    kUp,
    kDown,
    kRight,
    kLeft,
    kBegin,
    kHome,
    kEnd,
    kPgUp,
    kPgDn,
    kIns,
    kDel,
    kBackTab,
    kF1,
    kF2,
    kF3,
    kF4,
    kF5,
    kF6,
    kF7,
    kF8,
    kF9,
    kF10,
    kF11,
    kF12,
    kPadStar,
    kPadPlus,
    kPadMinus,
    kPadSlash,
    kPadDot,
    kPadComma,
    kPadEnter,
    kPadEqual,
    kPad0,
    kPad1,
    kPad2,
    kPad3,
    kPad4,
    kPad5,
    kPad6,
    kPad7,
    kPad8,
    kPad9,
    kPause,
    kPrint,
  };

  void Ground(uint8_t byte);
  void SequenceByte(uint8_t byte);
  void Utf8Byte(uint8_t byte);
  // The bytes in seq_ form a whole sequence: act on it.
  void Dispatch();
  void DispatchAlt(uint8_t byte);
  void DispatchCsi(std::string_view body);
  void DispatchSs3(std::string_view body);
  void Function(Fn fn, Mods mods);
  void KittyKey(uint32_t code, uint32_t shifted, int modifier_param,
                const std::vector<uint32_t>& text);
  void Character(uint32_t codepoint);
  void CapsFromModifiers(int modifier_param);
  void Emit(KeyEvent e) { out_.push_back(e); }
  void EmitKey(uint16_t w) { out_.push_back(KeyEvent::Key(w)); }
  bool PrefixOfTable() const;
  static Mods ModsOf(int modifier_param);
  static Fn TildeFunction(int n);
  static Fn FinalFunction(char final_byte);
  static Fn LinuxConsolePad(char final_byte);

  Input input_;
  bool kitty_mode_ = false;
  bool linux_console_ = false;
  uint8_t backspace_byte_ = 0x7F;
  int caps_reported_ = -1;  // last Caps Lock state sent, -1 none yet
  bool after_cr_ = false;   // script input: a LF right after CR is eaten
  std::string seq_;         // an escape sequence being read, from ESC on
  std::string utf8_;        // a UTF-8 character being read
  std::vector<std::pair<std::string, KeyEvent>> table_;
  std::deque<KeyEvent> out_;
};

}  // namespace pc

#endif  // PC_TERMINAL_KEY_DECODER_H_
