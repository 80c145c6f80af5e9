#ifndef PC_MACHINE_H_
#define PC_MACHINE_H_

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pc/bios_call.h"
#include "pc/dos.h"
#include "pc/front_end.h"
#include "pc/key_press.h"
#include "pc/keyboard_bios.h"
#include "pc/machine_config.h"
#include "pc/memory.h"
#include "pc/regs.h"
#include "pc/timer_bios.h"
#include "pc/video_bios.h"

namespace pc {

class FileSystem;
class Printer;

// The emulated PC. Program logic reaches it only through the CPU-level
// operations below: software interrupts, memory, I/O ports and the
// interrupt flag, plus the DOS file and stream services of dos().
//
// Services:
//   INT 05h  print screen (pc/print_screen.h): a copy of the screen to the
//            printer attached, through vector 05h, which points at the
//            BIOS's routine at F000:FF54; the keyboard calls it for PrtSc.
//   INT 10h  video BIOS: AH=00h 01h 02h 03h 06h 08h 09h 0Ah 0Eh 0Fh,
//            AX=1130h, AH=12h BL=10h, AH=FEh, AH=FFh (see VideoBios).
//   INT 15h  AH=86h waits CX:DX microseconds: the front end idles that long
//            at most (FrontEnd::Idle), taking keys as they come; CF clear.
//            Other functions: CF set, AH=86h (not supported).
//   INT 16h  the enhanced keyboard's BIOS (see KeyboardBios). AH=10h
//            waits for a key and takes it; AH=11h reports a waiting key in
//            AX with ZF clear (the key stays), or ZF set; both give the
//            word as stored. AH=00h and AH=01h do the same with the 84-key
//            keyboard's words: the words it had no key for are taken out
//            of the buffer first. AH=02h gives the flags byte of 0040:0017
//            in AL; AH=12h gives it in AL and in AH the keys held (bits 0
//            to 3 left Ctrl, left Alt, right Ctrl, right Alt; 4 to 6 Scroll,
//            Num and Caps Lock down; 7 SysRq). On the class-3 machine
//            AX=0300h starts its buzzer and AX=0400h stops it.
//   INT 1Ah  AH=00h reads the timer's ticks (pc/timer_bios.h), counted on
//            the front end's clock from the machine's start.
//   INT 21h  AH=08h console input without echo, over INT 16h AH=00h: a
//            key's character code, or 00h for an extended key and its scan
//            code on the next call.
//   A function of INT 10h, 16h or 21h that is not listed is not provided:
//            it changes nothing, and is noted (unhandled_calls()).
//   Ports    3DAh read: bits 0 and 3 toggle on every read (retrace), so wait
//            loops end. 42h, 43h (timer channel 2) take writes and keep
//            nothing: the tone is told by 61h alone. 61h: speaker gate
//            (bit 0) and data (bit 1), read back as written.
//   Memory   1 MiB. 0040:0017, 0040:0018 and 0040:0096 the keyboard flags,
//            0040:001A..003D the type-ahead buffer (pc/keyboard_buffer.h),
//            0040:0087 adapter byte, F000:FFFE model byte, 0000:0000 the
//            vectors; vector 05h starts at the print screen routine,
//            every other one at the BIOS's IRET at F000:FF53. 0050:0000
//            the print screen status. An INT whose vector points at a
//            routine installed with InstallRoutine runs that routine.
//
// Sound: a tone starts when bit 1 of port 61h goes from 0 to 1, or with the
// class-3 buzzer, or with a teletype BEL. The toggling of one tone (writes
// and reads of port 61h with nothing else between) counts as one beep.
class Machine {
 public:
  Machine(const MachineConfig& config, FrontEnd& front_end, FileSystem& files);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // Makes this machine what a new one of config on the same front end and
  // file system would be, at the cost of what the runs since the last start
  // touched: the memory pages written are cleared, then the BIOS data, the
  // vectors, the video BIOS and the devices (keyboard buffer, ports,
  // speaker, installed routines) are set up again, files left open are
  // closed and the drives are those of a new machine. The front end and the
  // file system keep their own state.
  void Reset(const MachineConfig& config);
  void Reset() { Reset(MachineConfig(config_)); }

  // --- CPU side: what programs use ---------------------------------------
  void Int(uint8_t n, Regs& r);
  uint8_t Peek(FarPtr p);
  void Poke(FarPtr p, uint8_t value);
  uint16_t PeekWord(FarPtr p);
  void PokeWord(FarPtr p, uint16_t value);
  uint8_t In(uint16_t port);
  void Out(uint16_t port, uint8_t value);
  void Cli();
  void Sti();
  Dos& dos() { return dos_; }

  // Gives a native routine a code address, so that an interrupt vector can
  // point at it. When the machine calls that vector it runs the routine.
  FarPtr InstallRoutine(std::function<void()> routine);

  // The printer that print screen (INT 05h) prints on, which the machine
  // does not own; nullptr (the default) for none, and every print then
  // fails. Reset keeps it, as it keeps the front end.
  void AttachPrinter(Printer* printer) { printer_ = printer; }

  // --- Front-end side: the keyboard and what is shown --------------------
  // A key pressed, as the keyboard interrupt takes it: the shift keys of
  // the press are held (those of the press before let go), its locks set,
  // then the key is read in that state (pc::keyboard::Interpret), which
  // may switch a lock, queue a word, be Ctrl-Break or print the screen
  // (INT 05h, before the press returns). The keys stay held
  // until the program finds the buffer empty. True when the press gave a
  // word or Ctrl-Break.
  bool Press(const KeyPress& press);
  // Queues a key word verbatim: every INT 16h function gives it as it is
  // (a word of the 84-key keyboard reads the same either way); false when
  // the buffer is full.
  bool PressKey(uint16_t key);
  // The grey Ins key: toggles the insert flag, then queues its word, which
  // INT 16h AH=00h reads as 5200h.
  bool PressIns();
  void SetCapsLock(bool on);
  // Ctrl-Break: calls the routine that vector 1Bh points at, then queues the
  // null key 0000h.
  void CtrlBreak();
  // True while vector 1Bh still points at the BIOS's own IRET.
  bool BreakVectorIsDefault() const;
  size_t keys_waiting() const { return keyboard_.keys_waiting(); }

  const MachineConfig& config() const { return config_; }
  const VideoBios& video() const { return video_; }
  Cell CellAt(int row, int col) const { return video_.CellAt(row, col); }
  // Row of the shown screen as text, one character a cell, 00h as a blank.
  std::string RowText(int row) const;
  uint8_t keyboard_flags() const { return memory_.Read(kKeyboardFlags); }
  uint8_t port61() const { return devices_.port61; }
  int beeps() const { return devices_.beeps; }
  bool interrupts_enabled() const { return devices_.interrupts_enabled; }
  // How often port 3DAh was read.
  long crt_status_reads() const { return devices_.crt_status_reads; }
  Memory& memory() { return memory_; }
  const Memory& memory() const { return memory_; }

  // A call of a BIOS or DOS function that this PC does not provide: the
  // interrupt, and AX as the program set it.
  struct UnhandledCall {
    uint8_t interrupt = 0;
    uint16_t ax = 0;
    friend bool operator==(const UnhandledCall&,
                           const UnhandledCall&) = default;
  };
  static constexpr size_t kUnhandledCallsKept = 16;
  // The calls of INT 10h, 16h and 21h functions that the machine does not
  // provide since it started (the first kUnhandledCallsKept of them), and
  // how many there were. Each is also reported to the front end
  // (FrontEnd::ServiceUnhandled). A program that relies on one would act
  // otherwise on a PC that provides it, so the tests hold every run to
  // none.
  const std::vector<UnhandledCall>& unhandled_calls() const {
    return devices_.unhandled;
  }
  long unhandled_call_count() const { return devices_.unhandled_count; }

 private:
  void Int15(Regs& r);
  // Where vector n points.
  FarPtr VectorOf(uint8_t n) const;
  // Runs the installed routine that vector n points at; false when it
  // points at none.
  bool CallVector(uint8_t n);
  BiosCall Int21(Regs& r);
  // What a BIOS or DOS service made of a call of interrupt n with ax.
  void Served(uint8_t n, uint16_t ax, BiosCall call);
  // Any operation other than a port 61h access ends the current tone.
  void EndTone() { devices_.tone_on = false; }
  void StartTone();

  // The BIOS data, the vectors and the ROM bytes, as at power-on.
  void Start();

  MachineConfig config_;
  FrontEnd& front_end_;
  Printer* printer_ = nullptr;
  Memory memory_;
  VideoBios video_;
  Dos dos_;
  // What a run changes besides the memory, the BIOS and the open files, as
  // a new machine has it.
  KeyboardBios keyboard_{memory_, front_end_, *this};
  TimerBios timer_;
  struct Devices {
    std::map<uint32_t, std::function<void()>> routines;
    uint16_t next_routine_offset = 0;
    uint8_t port61 = 0x30;
    uint8_t crt_status = 0;
    long crt_status_reads = 0;
    bool tone_on = false;
    int beeps = 0;
    bool interrupts_enabled = true;
    int pending_scan = -1;  // second byte of an extended key for INT 21h 08h
    std::vector<UnhandledCall> unhandled;
    long unhandled_count = 0;
  };
  Devices devices_;
};

}  // namespace pc

#endif  // PC_MACHINE_H_
