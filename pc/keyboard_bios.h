#ifndef PC_KEYBOARD_BIOS_H_
#define PC_KEYBOARD_BIOS_H_

#include <cstddef>
#include <cstdint>
#include <optional>

#include "pc/bios_call.h"
#include "pc/key_press.h"
#include "pc/keyboard_buffer.h"
#include "pc/machine_config.h"
#include "pc/memory.h"
#include "pc/regs.h"

// The PC/AT keyboard BIOS for the enhanced keyboard: how its keyboard
// interrupt (INT 09h) interprets a key press, and the two views that INT 16h
// gives of the words that the interrupt stores.
namespace pc::keyboard {

// The bits of the shift flags at 0040:0017, other than Insert (7) and Caps
// Lock (6), which pc/memory.h names.
inline constexpr uint8_t kRightShiftDown = 0x01;
inline constexpr uint8_t kLeftShiftDown = 0x02;
inline constexpr uint8_t kCtrlDown = 0x04;  // either Ctrl
inline constexpr uint8_t kAltDown = 0x08;   // either Alt
inline constexpr uint8_t kScrollLockOn = 0x10;
inline constexpr uint8_t kNumLockOn = 0x20;
// Bits of 0040:0018.
inline constexpr uint8_t kLeftCtrlDown = 0x01;
inline constexpr uint8_t kLeftAltDown = 0x02;
inline constexpr uint8_t kSysRqDown = 0x04;
inline constexpr uint8_t kScrollLockDown = 0x10;
inline constexpr uint8_t kNumLockDown = 0x20;
inline constexpr uint8_t kCapsLockDown = 0x40;
// Bits of 0040:0096.
inline constexpr uint8_t kRightCtrlDown = 0x04;
inline constexpr uint8_t kRightAltDown = 0x08;
inline constexpr uint8_t kEnhancedKeyboard = 0x10;

// What the keyboard interrupt does with a press.
struct Action {
  std::optional<uint16_t> word;  // the word it stores in the buffer
  uint8_t toggles = 0;           // the 0040:0017 bits it toggles first
  bool ctrl_break = false;       // Ctrl-Break: vector 1Bh runs, then 0000h
  bool print_screen = false;     // PrtSc: INT 05h runs, and no word
  friend bool operator==(const Action&, const Action&) = default;
};

// Interprets press as the keyboard interrupt does, with the shift flags of
// 0040:0017 as they are while the key is held: the bits of the shift keys
// are set from the press's held keys, and the locks are as they stand. The
// result is the enhanced keyboard's word for the key in the state that
// applies (Alt takes precedence over Ctrl, and Ctrl over Shift; Caps Lock
// swaps the case of the letters, Num Lock swaps the keypad's digits and
// cursor keys, and Shift reverses both), or no word where the PC has none
// for the combination.
// The lock keys and Ins toggle their flags, and Ctrl with Scroll Lock or
// Break is Ctrl-Break. PrtSc without Ctrl or Alt prints the screen; Shift
// may be held, since the 84-key keyboard needed it.
//
// Some combinations that the 84-key keyboard lacked would read like one of
// its words (Alt with Backspace, Enter and punctuation, the keypad's 5
// without Num Lock, ...); their words are stored with F0h in the low byte.
// The grey cursor keys are stored with E0h in the low byte, and the keypad's
// / and Enter with E0h in the high byte.
Action Interpret(const KeyPress& press, uint8_t shift_flags);

// Returns the word that INT 16h AH=10h and AH=11h give for a stored word:
// the word as stored, with F0h in the low byte read as 00h (except for the
// character F0h itself, typed with Alt on the keypad).
uint16_t ExtendedWord(uint16_t stored);
// Returns the word that INT 16h AH=00h and AH=01h give for a stored word, as
// the 84-key keyboard's BIOS gave them: E0h in the low byte reads as 00h,
// and the keypad's / and Enter get the scan codes of the main keys. Returns
// nothing for the words of keys that the 84-key keyboard did not have (scan
// codes above 84h, and the words stored with F0h); these functions take such
// words out of the buffer.
std::optional<uint16_t> StandardWord(uint16_t stored);

}  // namespace pc::keyboard

namespace pc {

class FrontEnd;
class Machine;

// The machine's keyboard BIOS. It consists of the keyboard interrupt
// (INT 09h), which records each key press in the shift flags and the
// type-ahead buffer, and INT 16h, which reads them. Both keep their state
// where the PC keeps it: the flags at 0040:0017, 0040:0018 and 0040:0096,
// and the buffer (pc/keyboard_buffer.h). When a read or a poll finds the
// buffer empty, the held keys are released and the front end is asked for
// keys (FrontEnd::WaitForKey, FrontEnd::PollKeys) on the machine.
class KeyboardBios {
 public:
  KeyboardBios(Memory& memory, FrontEnd& front_end, Machine& machine);
  KeyboardBios(const KeyboardBios&) = delete;
  KeyboardBios& operator=(const KeyboardBios&) = delete;

  // Sets the keyboard's BIOS data as at power-on on a machine of config: no
  // flags are set except the enhanced keyboard's, the buffer is empty, and
  // no empty polls are counted.
  void Start(const MachineConfig& config);

  // Runs INT 09h for press. The keys of the previous press are released and
  // those of press are held, its locks are set, and the key is interpreted
  // in that state (keyboard::Interpret). A resulting word is queued (a full
  // buffer loses it, as the PC's does), and the flags that the press toggles
  // are toggled. Ctrl-Break and print screen are left to the machine, which
  // calls their vectors; for them, nothing else changes.
  keyboard::Action Press(const KeyPress& press);
  // Queues a key word verbatim. Returns false when the buffer is full.
  bool PressKey(uint16_t key);
  // Queues the null word 0000h that Ctrl-Break leaves in the buffer.
  void PressBreak();
  void SetCapsLock(bool on);
  size_t keys_waiting() const { return buffer_.size(); }

  // Runs one INT 16h call. Returns kTone when the call starts the class-3
  // machine's buzzer, and kUnhandled for a function that this BIOS does not
  // provide.
  BiosCall Int16(Regs& r);
  // Called when another BIOS or DOS service is called. The next empty poll
  // of the buffer then counts as the first in a row again
  // (FrontEnd::PollKeys).
  void OtherServiceCalled() { empty_polls_ = 0; }
  // Waits for a key and reads it as INT 16h AH=00h does (AH=10h when
  // extended). DOS's console input uses it.
  uint16_t ReadKey(bool extended);

 private:
  // Checks the buffer for a key as INT 16h AH=01h or AH=11h does.
  void LookForKey(bool extended, Regs& r);
  // Returns the front word as INT 16h AH=10h and AH=11h (extended) or
  // AH=00h and AH=01h give it, or nothing for a word that the 84-key
  // keyboard lacked. The buffer must hold a word.
  std::optional<uint16_t> FrontWord(bool extended) const;
  // Takes out the words at the front of the buffer for which the view has
  // no word.
  void DropLacking(bool extended);
  // HoldKeys sets the flags of the keys that a press holds down, and
  // LetKeysGo releases them.
  void HoldKeys(const KeyPress& press);
  void LetKeysGo();

  Memory& memory_;
  FrontEnd& front_end_;
  Machine& machine_;
  KeyboardBuffer buffer_{memory_};
  bool buzzer_ = false;  // true when AX=0300h and 0400h drive a buzzer
  int empty_polls_ = 0;
};

}  // namespace pc

#endif  // PC_KEYBOARD_BIOS_H_
