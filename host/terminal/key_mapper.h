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

// The second stage of reading a terminal's keys. The mapper turns the
// tokens of the tokenizer into key presses on the PC's enhanced keyboard
// and into reports about the terminal. The keyboard BIOS then turns the
// presses into key words.
//
// The mapper understands:
// - plain text in ASCII and UTF-8, mapped onto the PC's characters (a
//   character beyond ASCII is typed as with Alt on the keypad);
// - control characters and Alt;
// - the CSI and SS3 keys of xterm and its descendants, with their modifier
//   parameters, and the application keypad;
// - the variants of these keys that rxvt and the Linux console send;
// - xterm's modifyOtherKeys (CSI 27;m;k~);
// - the kitty keyboard protocol (CSI k[:shifted];m[:event];text u);
// - the sequences added from the terminal's description.
//
// Each key carries the shift keys that the terminal reports with it. Where
// the PC has no key word for a combination, the keyboard BIOS gives none.
// The cursor keys are the grey ones, except where the terminal says that
// they belong to the keypad (kitty's keypad codes, and keypad 5 without Num
// Lock). For the keypad's digits and cursor keys, the mapper sets Num Lock
// to the state in which the PC's key gives what the terminal sent; kitty
// reports that state itself. F11, F12 and Pause stand in for other keys
// (see host/terminal/key_stand_ins.h).
class KeyMapper {
 public:
  explicit KeyMapper(KeyInput input = KeyInput::kTerminal) : input_(input) {}

  // Sets the event of the next sequence added to the tokenizer and returns
  // the sequence's index. A KeyToken::Listed token with that index maps to
  // event.
  size_t AddListed(KeyEvent event);
  // Sets the byte that the terminal's Backspace key sends: DEL (7Fh, the
  // default) or BS (08h). With DEL, a BS byte is Ctrl-Backspace.
  void SetBackspaceByte(uint8_t byte) { backspace_byte_ = byte; }
  // In kitty mode, every key that comes as an escape code carries the lock
  // modifiers. The mapper reports the Caps Lock state from them and takes
  // the Num Lock state from them.
  void SetKittyMode(bool on) { kitty_mode_ = on; }
  // Says that the keys come from the Linux console. Its application keypad
  // sends + - * / as SS3 l, S, R and Q, and its F1 to F4 send CSI [ A to D.
  void SetLinuxConsole(bool on) { linux_console_ = on; }
  // Sets how the terminal numbers its function keys. In the VT220 layout,
  // CSI 23 ~ and CSI 24 ~ without a modifier are Shift-F1 and Shift-F2, and
  // rxvt's CSI 23 ^ and CSI 24 ^ are the same keys with Ctrl.
  void SetFunctionKeyLayout(FunctionKeyLayout layout) { layout_ = layout; }
  // Says that the terminal's application keypad sends the positions of the
  // keypad's keys (SS3 p to y, SS3 n) whatever the terminal's own Num Lock
  // state is, as rxvt, mlterm and st do. The mapper presses these keys with
  // the PC's Num Lock state unchanged, so they give the cursor keys while
  // Num Lock is off and the digits while it is on.
  void SetKeypadPositions(bool on) { keypad_positions_ = on; }
  // Says that the terminal sends LF for the keypad's Enter (alacritty).
  void SetLineFeedIsPadEnter(bool on) { line_feed_is_pad_enter_ = on; }

  // Returns the events of one token: none, one, or a Caps Lock report
  // followed by a key.
  std::vector<KeyEvent> Map(const KeyToken& token);
  // Whether a key has come as Alt with a character in modifyOtherKeys' form
  // (CSI 27;3;k~ or CSI k;3u). Such a terminal reports Alt itself, so an
  // Esc before a key from it does not mean Alt. tmux never sends this form
  // for Alt alone: it reports Ctrl-Alt in this form, but sends Alt alone as
  // an Esc before the key.
  bool reports_alt() const { return reports_alt_; }

 private:
  void Emit(const KeyEvent& e) { out_.push_back(e); }
  void MapChar(uint32_t c, bool alt, bool after_cr);
  void MapCsi(const KeyToken& t);
  // Maps CSI n ~, rxvt's CSI n ^, CSI n $ and CSI n @, and modifyOtherKeys'
  // CSI 27 ; m ; k ~, where m is the modifier parameter.
  void MapNumberedKey(const KeyToken& t, int m);
  // Maps the kitty protocol's CSI k ; m u.
  void MapKittyCsi(const KeyToken& t, int m);
  void MapSs3(const KeyToken& t);
  void KittyKey(uint32_t code, uint32_t shifted, int modifier_param,
                const std::vector<uint32_t>& text, bool alt);
  // Sets reports_alt() if the key reports Alt with a character.
  void NoteAltReport(uint32_t code, int modifier_param);
  void Typed(uint32_t codepoint);
  void CapsFromModifiers(int modifier_param);
  // Presses the key of fn with the shift keys in held. locks holds the
  // terminal's lock modifier bits, or -1 if the terminal does not report
  // them.
  void Function(KeyFunction fn, uint8_t held, int locks);
  // Presses the keypad key of scan_code, one that Num Lock switches, which
  // the terminal sent as its digit (digit is true) or as its cursor key. If
  // the terminal reports its Num Lock state, the press uses that state.
  // Otherwise it uses the state in which the key gives what the terminal
  // sent. With Shift held, that state is the reverse of the state that
  // gives it without Shift.
  void PadKey(uint8_t scan_code, bool digit, uint8_t held, int locks);
  int LockBits(int modifier_param) const;

  KeyInput input_;
  bool kitty_mode_ = false;
  bool linux_console_ = false;
  FunctionKeyLayout layout_ = FunctionKeyLayout::kTwelveKeys;
  bool keypad_positions_ = false;
  bool line_feed_is_pad_enter_ = false;
  uint8_t backspace_byte_ = 0x7F;
  // The Caps Lock state reported last, or -1 if none has been reported.
  int caps_reported_ = -1;
  // Set after a CR in script input, so that a LF right after it is dropped.
  bool after_cr_ = false;
  bool reports_alt_ = false;
  std::vector<KeyEvent> listed_;
  std::vector<KeyEvent> out_;
};

}  // namespace pc

#endif  // HOST_TERMINAL_KEY_MAPPER_H_
