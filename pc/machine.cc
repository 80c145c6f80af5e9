/*
 * Runs the emulated PC by passing each interrupt, memory access, port access and key press to the
 * part that handles it. Int calls the BIOS and DOS services and hands the outcome of most of them
 * to Served; an interrupt without a built-in service goes through its vector in emulated memory to
 * a native routine found by address. The constructor and Reset both end in Start, which needs
 * cleared memory and fresh devices. The tone flag is shared by nearly every CPU-side operation,
 * because anything but a port 61h access ends a tone.
 */
#include "pc/machine.h"

#include "pc/print_screen.h"

namespace pc {
namespace {

constexpr uint16_t kRoutineSegment = 0x0800;
constexpr uint8_t kIret = 0xCF;
constexpr uint8_t kBreakVector = 0x1B;
constexpr uint16_t kPortSpeaker = 0x61;
constexpr uint16_t kPortCrtStatus = 0x3DA;
constexpr uint8_t kSpeakerData = 0x02;

}  // namespace

Machine::Machine(const MachineConfig& config, FrontEnd& front_end,
                 FileSystem& files)
    : config_(config),
      front_end_(front_end),
      video_(config, memory_),
      dos_(files, front_end) {
  Start();
}

void Machine::Reset(const MachineConfig& config) {
  config_ = config;
  dos_.Reset();
  // This empties the routine map, so it has to come before Start, which puts the print screen
  // routine back.
  devices_ = Devices{};
  memory_.Clear();
  video_.Reset(config_);
  Start();
}

void Machine::Start() {
  timer_.Start(front_end_.Now());
  memory_.Write(kModelByte, config_.model_byte);
  memory_.Write(kAdapterInfo, config_.adapter_inactive ? 0x08 : 0x00);
  keyboard_.Start(config_);
  memory_.Write(kDummyIret, kIret);
  // Every vector points at the BIOS's IRET. A vector holds the offset and
  // then the segment, each with its low byte first.
  const uint8_t vector[4] = {static_cast<uint8_t>(kDummyIret.offset & 0xFF),
                             static_cast<uint8_t>(kDummyIret.offset >> 8),
                             static_cast<uint8_t>(kDummyIret.segment & 0xFF),
                             static_cast<uint8_t>(kDummyIret.segment >> 8)};
  memory_.Fill(VectorAddress(0).Linear(), vector, 4, 256);
  // Install the BIOS's print screen routine, where vector 05h points.
  memory_.Write(kPrintScreenEntry, kIret);
  devices_.routines[kPrintScreenEntry.Linear()] = [this] {
    PrintScreen(memory_, video_, printer_);
  };
  // The fill above covers all 256 vectors, so vector 05h can only be set after it. Its offset word
  // is at 0000:0014 and its segment word at 0000:0016.
  memory_.WriteWord(VectorAddress(kPrintScreenVector),
                    kPrintScreenEntry.offset);
  memory_.WriteWord(FarPtr{static_cast<uint16_t>(
                               VectorAddress(kPrintScreenVector).offset + 2),
                           0},
                    kPrintScreenEntry.segment);
}

void Machine::Int(uint8_t n, Regs& r) {
  front_end_.ServiceCalled();
  // Ending the tone before the service runs makes a tone that the service starts count as a new
  // beep.
  EndTone();
  if (n != 0x16) keyboard_.OtherServiceCalled();
  // The service may change AX, so the value for the record of unhandled calls is saved first.
  const uint16_t ax = r.ax;
  switch (n) {
    case 0x10:
      Served(n, ax, video_.Int10(r));
      if (r.ah() == 0x0E) front_end_.Teletype(*this, r.al());
      break;
    case 0x15:
      Int15(r);
      break;
    case 0x16:
      Served(n, ax, keyboard_.Int16(r));
      break;
    case 0x1A:
      timer_.Int1A(r, front_end_.Now());
      break;
    case 0x21:
      Served(n, ax, Int21(r));
      break;
    default:
      CallVector(n);
      break;
  }
}

void Machine::Served(uint8_t n, uint16_t ax, BiosCall call) {
  if (call == BiosCall::kTone) StartTone();
  if (call != BiosCall::kUnhandled) return;
  if (devices_.unhandled.size() < kUnhandledCallsKept) {
    devices_.unhandled.push_back(UnhandledCall{n, ax});
  }
  ++devices_.unhandled_count;
  // The front end comes last because it may end the run here, as a headless one does, and the call
  // is then already recorded.
  front_end_.ServiceUnhandled(n, ax);
}

void Machine::Int15(Regs& r) {
  if (r.ah() != 0x86) {
    r.set_ah(0x86);
    r.cf = true;
    return;
  }
  // CX is the high word: CX=0001h and DX=86A0h give 000186A0h, or 100000 microseconds.
  front_end_.Idle(*this, (static_cast<uint32_t>(r.cx) << 16) | r.dx);
  r.cf = false;
}

FarPtr Machine::VectorOf(uint8_t n) const {
  const FarPtr v = VectorAddress(n);
  return FarPtr{
      memory_.ReadWord(v),
      memory_.ReadWord(FarPtr{static_cast<uint16_t>(v.offset + 2), 0})};
}

bool Machine::CallVector(uint8_t n) {
  // The lookup uses the linear address, so 0800:0010 and 0801:0000 (both 08010h) find the same
  // routine. A vector that still points at the BIOS's IRET finds none.
  auto it = devices_.routines.find(VectorOf(n).Linear());
  if (it == devices_.routines.end()) return false;
  // Call a copy, since the routine may install others, which changes the
  // map.
  std::function<void()> routine = it->second;
  routine();
  return true;
}

BiosCall Machine::Int21(Regs& r) {
  if (r.ah() != 0x08) return BiosCall::kUnhandled;
  if (devices_.pending_scan >= 0) {
    r.set_al(static_cast<uint8_t>(devices_.pending_scan));
    devices_.pending_scan = -1;
    return BiosCall::kServed;
  }
  uint16_t key = keyboard_.ReadKey(false);
  uint8_t ch = static_cast<uint8_t>(key & 0xFF);
  // F1 (3B00h) returns 00h now and 3Bh on the next call, which reads no key. The null key 0000h
  // leaves a pending 0, so -1 has to mean that nothing is pending.
  if (ch == 0) devices_.pending_scan = key >> 8;
  r.set_al(ch);
  return BiosCall::kServed;
}

uint8_t Machine::Peek(FarPtr p) {
  EndTone();
  return memory_.Read(p);
}

void Machine::Poke(FarPtr p, uint8_t value) {
  EndTone();
  memory_.Write(p, value);
}

uint16_t Machine::PeekWord(FarPtr p) {
  EndTone();
  return memory_.ReadWord(p);
}

void Machine::PokeWord(FarPtr p, uint16_t value) {
  EndTone();
  memory_.WriteWord(p, value);
}

uint8_t Machine::In(uint16_t port) {
  switch (port) {
    case kPortSpeaker:
      return devices_.port61;
    case kPortCrtStatus:
      EndTone();
      ++devices_.crt_status_reads;
      // From 00h the reads give 09h, 00h, 09h and so on, so a loop waiting for either state of a
      // bit ends within two reads.
      devices_.crt_status ^= 0x09;
      return devices_.crt_status;
    default:
      EndTone();
      return 0xFF;
  }
}

void Machine::Out(uint16_t port, uint8_t value) {
  if (port != kPortSpeaker) {
    EndTone();
    return;
  }
  // The old port value must still be in place here, since only a change of bit 1 from 0 to 1
  // starts a tone. From 30h, writing 33h starts one.
  if ((value & kSpeakerData) && !(devices_.port61 & kSpeakerData)) StartTone();
  devices_.port61 = value;
}

void Machine::Cli() {
  EndTone();
  devices_.interrupts_enabled = false;
}

void Machine::Sti() {
  EndTone();
  devices_.interrupts_enabled = true;
}

void Machine::StartTone() {
  // Further rises of the speaker bit stop here until EndTone clears the flag, so 192 toggles in a
  // row make one beep.
  if (devices_.tone_on) return;
  devices_.tone_on = true;
  ++devices_.beeps;
  front_end_.Beep();
}

FarPtr Machine::InstallRoutine(std::function<void()> routine) {
  FarPtr at{devices_.next_routine_offset, kRoutineSegment};
  // Routines lie 16 bytes apart, at 0800:0000, 0800:0010 and so on, which gives each its own key
  // in the map.
  devices_.next_routine_offset =
      static_cast<uint16_t>(devices_.next_routine_offset + 16);
  memory_.Write(at, kIret);
  devices_.routines[at.Linear()] = std::move(routine);
  return at;
}

bool Machine::Press(const KeyPress& press) {
  const keyboard::Action action = keyboard_.Press(press);
  if (action.ctrl_break) {
    CtrlBreak();
    return true;
  }
  if (action.print_screen) {
    // Going through the vector lets a program put its own routine on INT 05h.
    CallVector(kPrintScreenVector);
    return false;
  }
  return action.word.has_value();
}

bool Machine::PressKey(uint16_t key) { return keyboard_.PressKey(key); }

bool Machine::PressIns() { return Press(key::Grey(scan::kIns)); }

void Machine::SetCapsLock(bool on) { keyboard_.SetCapsLock(on); }

void Machine::CtrlBreak() {
  CallVector(kBreakVector);
  keyboard_.PressBreak();
}

bool Machine::BreakVectorIsDefault() const {
  return VectorOf(kBreakVector) == kDummyIret;
}

std::string Machine::RowText(int row) const {
  std::string text;
  for (int c = 0; c < video_.columns(); ++c) {
    uint8_t ch = video_.CellAt(row, c).character;
    text.push_back(ch == 0 ? ' ' : static_cast<char>(ch));
  }
  return text;
}

}  // namespace pc
