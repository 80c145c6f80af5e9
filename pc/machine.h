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
//   INT 05h  print screen (pc/print_screen.h) sends a copy of the screen to
//            the attached printer. It runs through vector 05h, which points
//            at the BIOS's routine at F000:FF54; the keyboard calls it for
//            PrtSc.
//   INT 10h  video BIOS: AH=00h 01h 02h 03h 06h 08h 09h 0Ah 0Eh 0Fh,
//            AX=1130h, AH=12h BL=10h, AH=FEh, AH=FFh (see VideoBios).
//   INT 15h  AH=86h waits CX:DX microseconds: the front end idles for at
//            most that long (FrontEnd::Idle) and takes keys as they come;
//            CF is cleared. Other functions set CF and AH=86h (not
//            supported).
//   INT 16h  the enhanced keyboard's BIOS (see KeyboardBios). AH=10h
//            waits for a key and takes it. AH=11h reports a waiting key in
//            AX with ZF clear (the key stays in the buffer), or sets ZF when
//            there is none. Both return the word as stored. AH=00h and
//            AH=01h do the same with the 84-key keyboard's words; the words
//            of keys that it did not have are taken out of the buffer
//            first. AH=02h returns the flags byte of 0040:0017 in AL. AH=12h
//            returns it in AL, and the keys held in AH (bits 0 to 3 left
//            Ctrl, left Alt, right Ctrl, right Alt; bits 4 to 6 Scroll, Num
//            and Caps Lock down; bit 7 SysRq). On the class-3 machine,
//            AX=0300h starts its buzzer and AX=0400h stops it.
//   INT 1Ah  AH=00h reads the timer's ticks (pc/timer_bios.h), counted on
//            the front end's clock since the machine started.
//   INT 21h  AH=08h is console input without echo, built on INT 16h
//            AH=00h. It returns a key's character code, or 00h for an
//            extended key, whose scan code the next call returns.
//   A function of INT 10h, 16h or 21h that is not listed is not provided:
//            a call to it changes nothing and is recorded
//            (unhandled_calls()).
//   Ports    Each read of 3DAh toggles bits 0 and 3 (retrace), so that wait
//            loops end. 42h and 43h (timer channel 2) accept writes and keep
//            nothing, since port 61h alone decides the tone. 61h holds the
//            speaker gate (bit 0) and data (bit 1) and reads back as
//            written.
//   Memory   1 MiB. 0040:0017, 0040:0018 and 0040:0096 hold the keyboard
//            flags, 0040:001A..003D the type-ahead buffer
//            (pc/keyboard_buffer.h), 0040:0087 the adapter byte, F000:FFFE
//            the model byte and 0000:0000 the vectors. Vector 05h points at
//            the print screen routine at the start, and every other vector
//            at the BIOS's IRET at F000:FF53. 0050:0000 holds the print
//            screen status. An INT whose vector points at a routine
//            installed with InstallRoutine runs that routine.
//
// Sound: a tone starts when bit 1 of port 61h goes from 0 to 1, when the
// class-3 buzzer starts, or on a teletype BEL. The toggling within one tone
// (writes and reads of port 61h with nothing else in between) counts as one
// beep.
class Machine {
 public:
  Machine(const MachineConfig& config, FrontEnd& front_end, FileSystem& files);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // Puts this machine into the state of a new machine of config on the same
  // front end and file system. The cost depends only on what the runs since
  // the last start touched: the memory pages written are cleared, and then
  // the BIOS data, the vectors, the video BIOS and the devices (keyboard
  // buffer, ports, speaker, installed routines) are set up again. Files left
  // open are closed, and the drives are set back to those of a new machine.
  // The front end and the file system keep their own state.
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

  // Attaches the printer that print screen (INT 05h) prints on. The machine
  // does not own the printer. nullptr (the default) means that there is no
  // printer, and every print then fails. Reset keeps the printer, as it
  // keeps the front end.
  void AttachPrinter(Printer* printer) { printer_ = printer; }

  // --- Front-end side: the keyboard and what is shown --------------------
  // Presses a key, as the keyboard interrupt takes it. The shift keys of the
  // press are held (those of the previous press are released) and its locks
  // are set. The key is then interpreted in that state
  // (pc::keyboard::Interpret), which may toggle a lock, queue a word, act as
  // Ctrl-Break or print the screen (INT 05h, before Press returns). The keys
  // stay held until the program finds the buffer empty. Returns true when
  // the press produced a word or Ctrl-Break.
  bool Press(const KeyPress& press);
  // Queues a key word verbatim, so that every INT 16h function returns it
  // unchanged (a word of the 84-key keyboard reads the same either way).
  // Returns false when the buffer is full.
  bool PressKey(uint16_t key);
  // Presses the grey Ins key: toggles the insert flag and then queues the
  // key's word, which INT 16h AH=00h reads as 5200h.
  bool PressIns();
  void SetCapsLock(bool on);
  // Presses Ctrl-Break: calls the routine that vector 1Bh points at and then
  // queues the null key 0000h.
  void CtrlBreak();
  // True while vector 1Bh still points at the BIOS's own IRET.
  bool BreakVectorIsDefault() const;
  size_t keys_waiting() const { return keyboard_.keys_waiting(); }

  const MachineConfig& config() const { return config_; }
  const VideoBios& video() const { return video_; }
  Cell CellAt(int row, int col) const { return video_.CellAt(row, col); }
  // Returns a row of the shown screen as text, with one character for each
  // cell and 00h shown as a blank.
  std::string RowText(int row) const;
  uint8_t keyboard_flags() const { return memory_.Read(kKeyboardFlags); }
  uint8_t port61() const { return devices_.port61; }
  int beeps() const { return devices_.beeps; }
  bool interrupts_enabled() const { return devices_.interrupts_enabled; }
  // The number of times that port 3DAh was read.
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
  // The calls to INT 10h, 16h and 21h functions that the machine does not
  // provide, made since it started (the first kUnhandledCallsKept of them),
  // and the number of such calls. Each call is also reported to the front
  // end (FrontEnd::ServiceUnhandled). A program that relies on such a call
  // would behave differently on a PC that provides the function, so the
  // tests require every run to make none.
  const std::vector<UnhandledCall>& unhandled_calls() const {
    return devices_.unhandled;
  }
  long unhandled_call_count() const { return devices_.unhandled_count; }

 private:
  void Int15(Regs& r);
  // Returns where vector n points.
  FarPtr VectorOf(uint8_t n) const;
  // Runs the installed routine that vector n points at. Returns false when
  // the vector points at no installed routine.
  bool CallVector(uint8_t n);
  BiosCall Int21(Regs& r);
  // Acts on the outcome that a BIOS or DOS service reported for a call of
  // interrupt n with ax.
  void Served(uint8_t n, uint16_t ax, BiosCall call);
  // Any operation other than a port 61h access ends the current tone.
  void EndTone() { devices_.tone_on = false; }
  void StartTone();

  // Sets up the BIOS data, the vectors and the ROM bytes as at power-on.
  void Start();

  MachineConfig config_;
  FrontEnd& front_end_;
  Printer* printer_ = nullptr;
  Memory memory_;
  VideoBios video_;
  Dos dos_;
  // The state that a run changes besides the memory, the BIOS and the open
  // files. Its initial values are those of a new machine.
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
    int pending_scan = -1;  // the scan code INT 21h AH=08h returns next
    std::vector<UnhandledCall> unhandled;
    long unhandled_count = 0;
  };
  Devices devices_;
};

}  // namespace pc

#endif  // PC_MACHINE_H_
