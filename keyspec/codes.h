#ifndef KEYSPEC_CODES_H_
#define KEYSPEC_CODES_H_

#include <array>
#include <cstdint>

namespace keyspec {

// A key code names one PC key or key combination (0..A4h). A produced code
// is what a key sends or performs: 00h..7Fh is a character, DFh..FCh is a
// terminal function, and F2h is nothing. FEh and FFh are used only as
// markers in the definition table.
using KeyCode = uint8_t;
using ProducedCode = uint8_t;

inline constexpr int kKeyCount = 0xA5;  // key codes 0..A4h
inline constexpr KeyCode kLastKey = 0xA4;

// Key codes with a meaning of their own to the editor.
inline constexpr KeyCode kCtrlBreakKey = 0x00;
inline constexpr KeyCode kOrdinaryKey = 0x01;  // any ordinary character
inline constexpr KeyCode kCtrlAtKey = 0x03;
inline constexpr KeyCode kBackTabKey = 0x0F;
inline constexpr KeyCode kAltWKey = 0x11;
inline constexpr KeyCode kAltSKey = 0x1F;
inline constexpr KeyCode kPrtScKey = 0x37;
inline constexpr KeyCode kPadMinusKey = 0x4A;  // minus at the right
inline constexpr KeyCode kPadPlusKey = 0x4E;   // plus at the right
inline constexpr KeyCode kInsKey = 0x52;
inline constexpr KeyCode kDelKey = 0x53;
inline constexpr KeyCode kCtrlLeftKey = 0x73;
inline constexpr KeyCode kCtrlRightKey = 0x74;
inline constexpr KeyCode kCtrlPgUpKey = 0x84;  // also the base of 85h..A3h
inline constexpr KeyCode kBackspaceKey = 0x8C;
inline constexpr KeyCode kCtrlEnterKey = 0x8E;
inline constexpr KeyCode kEnterKey = 0x91;
inline constexpr KeyCode kCtrlBackspaceKey = 0xA4;

// Produced codes with a meaning of their own to the editor.
inline constexpr ProducedCode kWaitCode = 0xDF;         // "<WAIT>"
inline constexpr ProducedCode kNoOpCode = 0xF2;         // "<NO-OP>"
inline constexpr ProducedCode kEndOfDefinition = 0xFE;  // table marker
inline constexpr ProducedCode kEndOfTable = 0xFF;       // table marker

// The code that each key produces when the user has not defined it. A new
// object holds the values of character mode; nine keys change with the mode
// of the emulator.
class StandardCodes {
 public:
  StandardCodes();

  ProducedCode operator[](KeyCode key) const { return codes_[key]; }

  // Sets the nine mode keys to their codes in block mode.
  void SetBlockModeKeys();
  // Sets the nine mode keys to their codes in character mode (the initial
  // values).
  void SetCharacterModeKeys();

 private:
  std::array<ProducedCode, kKeyCount> codes_;
};

// Returns true for the keys whose character the editor echoes and refuses
// to define: any ordinary character, and the minus and plus keys at the
// right.
constexpr bool IsOrdinaryKey(KeyCode key) {
  return key == kOrdinaryKey || key == kPadMinusKey || key == kPadPlusKey;
}

// Returns true for the keys that the listing shows with their standard
// definition (when that is not F2h). These are all keys except Ctrl-Break,
// Ctrl-@, Alt-W, Alt-S, the two keys at the right, Ctrl-Backspace, and the
// control-character keys other than Backspace, Tab, Ctrl-Enter, Enter and
// Esc.
bool IsListableKey(KeyCode key);

}  // namespace keyspec

#endif  // KEYSPEC_CODES_H_
