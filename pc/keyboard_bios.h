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

// The PC/AT keyboard BIOS for the enhanced keyboard: what its keyboard
// interrupt (INT 09h) makes of a key press, and the two views that INT 16h
// gives of the words it stores.
namespace pc::keyboard {

// Bits of the shift flags at 0040:0017 besides Insert (7) and Caps Lock
// (6), which pc/memory.h names.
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
  uint8_t toggles = 0;        // the bits of 0040:0017 it switches, before that
  bool ctrl_break = false;    // Ctrl-Break: vector 1Bh's routine, then 0000h
  bool print_screen = false;  // PrtSc: INT 05h, and no word
  friend bool operator==(const Action&, const Action&) = default;
};

// The keyboard interrupt's reading of press with the shift flags of
// 0040:0017 as they are while it is held (the shift keys' bits set from
// its held keys, the locks as they stand): the enhanced keyboard's word of
// the key in the state that counts (Alt before Ctrl before Shift; Caps
// Lock swaps the letters' case, Num Lock the keypad's digits and cursor
// keys, and Shift reverses both), or none where the PC has no word for
// the combination. The lock keys and Ins switch their flag, Ctrl with
// Scroll Lock or Break is Ctrl-Break, and PrtSc without Ctrl or Alt (Shift
// may be held, as the 84-key keyboard needed it) prints the screen.
//
// The words of combinations the 84-key keyboard lacked that would read
// like one of its words (Alt with Backspace, Enter and punctuation, the
// keypad's 5 without Num Lock, ...) are stored with F0h in the low byte,
// the grey cursor keys with E0h in the low byte, the keypad's / and Enter
// with E0h in the high byte.
Action Interpret(const KeyPress& press, uint8_t shift_flags);

// INT 16h AH=10h and AH=11h: the word as stored, F0h in the low byte read
// as 00h (but for the character F0h itself, typed with Alt on the keypad).
uint16_t ExtendedWord(uint16_t stored);
// INT 16h AH=00h and AH=01h, as the 84-key keyboard's BIOS gave them: E0h
// in the low byte read as 00h, the keypad's / and Enter with their main
// keys' scan codes, and none for the words the 84-key keyboard had no key
// for (scan codes above 84h, and those stored with F0h), which these
// functions take out of the buffer.
std::optional<uint16_t> StandardWord(uint16_t stored);

}  // namespace pc::keyboard

namespace pc {

class FrontEnd;
class Machine;

// The keyboard BIOS of the machine: the keyboard interrupt (INT 09h), which
// takes each key press into the shift flags and the type-ahead buffer, and
// INT 16h, which reads them. Both keep their state where the PC keeps it:
// the flags at 0040:0017, 0040:0018 and 0040:0096, and the buffer
// (pc/keyboard_buffer.h). When a read or a look finds the buffer empty, the
// keys held are let go and the front end is asked for keys
// (FrontEnd::WaitForKey, FrontEnd::PollKeys) on the machine.
class KeyboardBios {
 public:
  KeyboardBios(Memory& memory, FrontEnd& front_end, Machine& machine);
  KeyboardBios(const KeyboardBios&) = delete;
  KeyboardBios& operator=(const KeyboardBios&) = delete;

  // The BIOS data of the keyboard as at power-on on a machine of config:
  // no flags but the enhanced keyboard's, the buffer empty, no empty looks
  // counted.
  void Start(const MachineConfig& config);

  // INT 09h: press is held (the keys of the press before let go), its locks
  // are set, and the key is read in that state (keyboard::Interpret). A
  // word is queued (a full buffer loses it, as the PC's does) and the
  // flags the press switches are switched. Ctrl-Break and print screen
  // are left to the machine, which calls their vectors: for them nothing
  // else changes.
  keyboard::Action Press(const KeyPress& press);
  // Queues a key word verbatim; false when the buffer is full.
  bool PressKey(uint16_t key);
  // Queues the null word 0000h that Ctrl-Break leaves in the buffer.
  void PressBreak();
  void SetCapsLock(bool on);
  size_t keys_waiting() const { return buffer_.size(); }

  // INT 16h. kTone when the call starts the class-3 machine's buzzer.
  BiosCall Int16(Regs& r);
  // Another BIOS or DOS service was called: the next empty look at the
  // buffer is the first in a row again (FrontEnd::PollKeys).
  void OtherServiceCalled() { empty_polls_ = 0; }
  // INT 16h AH=00h's wait and read (AH=10h's when extended), for DOS's
  // console input.
  uint16_t ReadKey(bool extended);

 private:
  // INT 16h AH=01h's or AH=11h's look at the buffer.
  void LookForKey(bool extended, Regs& r);
  // The front word as INT 16h AH=10h and AH=11h (extended) or AH=00h and
  // AH=01h give it; none for a word the 84-key keyboard lacked. The buffer
  // must hold a word.
  std::optional<uint16_t> FrontWord(bool extended) const;
  // Takes out the words at the front that the view has none for.
  void DropLacking(bool extended);
  // Sets the flags of the keys a press holds down, and lets them go.
  void HoldKeys(const KeyPress& press);
  void LetKeysGo();

  Memory& memory_;
  FrontEnd& front_end_;
  Machine& machine_;
  KeyboardBuffer buffer_{memory_};
  bool buzzer_ = false;  // the class-3 machine's, AX=0300h and AX=0400h
  int empty_polls_ = 0;
};

}  // namespace pc

#endif  // PC_KEYBOARD_BIOS_H_
