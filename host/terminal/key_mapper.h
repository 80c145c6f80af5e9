#ifndef HOST_TERMINAL_KEY_MAPPER_H_
#define HOST_TERMINAL_KEY_MAPPER_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/terminal/key_event.h"
#include "host/terminal/key_functions.h"
#include "host/terminal/key_stand_ins.h"
#include "host/terminal/key_token.h"
#include "pc/key_press.h"

namespace pc {

// The second stage of reading a terminal's keys: turns the tokenizer's
// tokens into key presses on the PC's enhanced keyboard (and the
// terminal's reports), for the keyboard BIOS to make words of.
//
// It knows plain text (ASCII and UTF-8, onto the PC's characters, those
// beyond ASCII as typed with Alt on the keypad), control characters, Alt,
// the CSI and SS3 keys of xterm and its descendants with their modifier
// parameters, the application keypad, rxvt's and the Linux console's
// variants, xterm's modifyOtherKeys (CSI 27;m;k~), the kitty keyboard
// protocol (CSI k[:shifted];m[:event];text u) and the sequences added from
// the terminal's description. The shift keys come with the key as the
// terminal reports them; where the PC has no word for the combination the
// keyboard BIOS gives none. The cursor keys are the grey ones, except
// where the terminal says they are the keypad's (kitty's keypad codes,
// keypad 5 without Num Lock); the keypad's digits and cursor keys set Num
// Lock to the state that gives what the terminal sent (kitty reports the
// state itself). F11, F12 and Pause stand in for other keys
// (host/terminal/key_stand_ins.h).
class KeyMapper {
 public:
  explicit KeyMapper(KeyInput input = KeyInput::kTerminal) : input_(input) {}

  // The event of the next added sequence (KeyToken::Listed with the index
  // this returns).
  size_t AddListed(KeyEvent event);
  // The byte the terminal's Backspace key sends: DEL (7Fh, the default) or
  // BS (08h). With DEL, a BS byte is Ctrl-Backspace.
  void SetBackspaceByte(uint8_t byte) { backspace_byte_ = byte; }
  // In kitty mode every escape-coded key carries the lock modifiers: the
  // Caps Lock state is reported from them, and Num Lock is taken from them.
  void SetKittyMode(bool on) { kitty_mode_ = on; }
  // The keys come from the Linux console, whose application keypad sends
  // + - * / as SS3 l, S, R, Q (its F1 to F4 are CSI [ A to D).
  void SetLinuxConsole(bool on) { linux_console_ = on; }
  // How the terminal numbers its function keys: in the VT220 layout the
  // bare CSI 23 ~ and CSI 24 ~ (and rxvt's CSI 23 ^, CSI 24 ^) are Shift-F1
  // and Shift-F2 (with Ctrl).
  void SetFunctionKeyLayout(FunctionKeyLayout layout) { layout_ = layout; }
  // The terminal's application keypad sends the keypad's positions (SS3 p
  // to y, SS3 n) whatever its Num Lock says (rxvt, mlterm, st): they are
  // the keypad's keys with the PC's Num Lock as it is, which gives the
  // cursor keys while it is off and the digits while it is on.
  void SetKeypadPositions(bool on) { keypad_positions_ = on; }
  // The terminal sends LF for the keypad's Enter (alacritty).
  void SetLineFeedIsPadEnter(bool on) { line_feed_is_pad_enter_ = on; }

  // The events of one token (none, one, or a Caps Lock report and a key).
  std::vector<KeyEvent> Map(const KeyToken& token);
  // A key has come as Alt with a character in modifyOtherKeys' form (CSI
  // 27;3;k~ or CSI k;3u): the terminal reports Alt itself, and an Esc
  // before a key is no Alt from it. tmux, which reports Ctrl-Alt so but
  // sends Alt alone as an Esc before the key, never sends this.
  bool reports_alt() const { return reports_alt_; }

 private:
  void Emit(const KeyEvent& e) { out_.push_back(e); }
  void MapChar(uint32_t c, bool alt, bool after_cr);
  void MapCsi(const KeyToken& t);
  // CSI n ~ and rxvt's CSI n ^, $ and @ (modifier parameter m), with
  // modifyOtherKeys' CSI 27 ; m ; k ~.
  void MapNumberedKey(const KeyToken& t, int m);
  // The kitty protocol's CSI k ; m u.
  void MapKittyCsi(const KeyToken& t, int m);
  void MapSs3(const KeyToken& t);
  void KittyKey(uint32_t code, uint32_t shifted, int modifier_param,
                const std::vector<uint32_t>& text, bool alt);
  // Notes a report of Alt with a character (reports_alt).
  void NoteAltReport(uint32_t code, int modifier_param);
  void Typed(uint32_t codepoint);
  void CapsFromModifiers(int modifier_param);
  // The press of fn with the keys held; locks: the terminal's lock
  // modifier bits, or -1 where it does not report them.
  void Function(KeyFunction fn, uint8_t held, int locks);
  // The press of the keypad key of scan_code that Num Lock switches, sent
  // as its digit or as its cursor key: Num Lock as the terminal reports it,
  // or else in the state that gives what it sent, which with Shift is the
  // other state.
  void PadKey(uint8_t scan_code, bool digit, uint8_t held, int locks);
  int LockBits(int modifier_param) const;

  KeyInput input_;
  bool kitty_mode_ = false;
  bool linux_console_ = false;
  FunctionKeyLayout layout_ = FunctionKeyLayout::kTwelveKeys;
  bool keypad_positions_ = false;
  bool line_feed_is_pad_enter_ = false;
  uint8_t backspace_byte_ = 0x7F;
  int caps_reported_ = -1;  // last Caps Lock state reported, -1 none yet
  bool after_cr_ = false;   // script input: a LF right after CR is eaten
  bool reports_alt_ = false;
  std::vector<KeyEvent> listed_;
  std::vector<KeyEvent> out_;
};

}  // namespace pc

#endif  // HOST_TERMINAL_KEY_MAPPER_H_
