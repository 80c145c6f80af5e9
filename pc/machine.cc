#include "pc/machine.h"

#include "pc/keyboard_bios.h"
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
  devices_ = Devices{};
  memory_.Clear();
  video_.Reset(config_);
  Start();
}

void Machine::Start() {
  timer_.Start(front_end_.Now());
  memory_.Write(kModelByte, config_.model_byte);
  memory_.Write(kAdapterInfo, config_.adapter_inactive ? 0x08 : 0x00);
  memory_.Write(kKeyboardFlags, 0x00);
  memory_.Write(kKeyboardFlags2, 0x00);
  memory_.Write(kKeyboardFlags3, keyboard::kEnhancedKeyboard);
  memory_.WriteWord(kBufferStartPointer, kBufferStart);
  memory_.WriteWord(kBufferEndPointer, kBufferEnd);
  keyboard_.Clear();
  memory_.Write(kDummyIret, kIret);
  // Every vector at the BIOS's IRET: offset, then segment, low bytes first.
  const uint8_t vector[4] = {static_cast<uint8_t>(kDummyIret.offset & 0xFF),
                             static_cast<uint8_t>(kDummyIret.offset >> 8),
                             static_cast<uint8_t>(kDummyIret.segment & 0xFF),
                             static_cast<uint8_t>(kDummyIret.segment >> 8)};
  memory_.Fill(VectorAddress(0).Linear(), vector, 4, 256);
  // The BIOS's print screen routine, where vector 05h points.
  memory_.Write(kPrintScreenEntry, kIret);
  devices_.routines[kPrintScreenEntry.Linear()] = [this] {
    PrintScreen(memory_, video_, printer_);
  };
  memory_.WriteWord(VectorAddress(kPrintScreenVector),
                    kPrintScreenEntry.offset);
  memory_.WriteWord(FarPtr{static_cast<uint16_t>(
                               VectorAddress(kPrintScreenVector).offset + 2),
                           0},
                    kPrintScreenEntry.segment);
}

void Machine::Int(uint8_t n, Regs& r) {
  front_end_.ServiceCalled();
  EndTone();
  bool poll = n == 0x16 && (r.ah() == 0x01 || r.ah() == 0x11);
  if (!poll) devices_.empty_polls = 0;
  switch (n) {
    case 0x10:
      if (video_.Int10(r)) StartTone();
      if (r.ah() == 0x0E) front_end_.Teletype(*this, r.al());
      break;
    case 0x15:
      Int15(r);
      break;
    case 0x16:
      Int16(r);
      break;
    case 0x1A:
      timer_.Int1A(r, front_end_.Now());
      break;
    case 0x21:
      Int21(r);
      break;
    default:
      CallVector(n);
      break;
  }
}

void Machine::Int15(Regs& r) {
  if (r.ah() != 0x86) {
    r.set_ah(0x86);
    r.cf = true;
    return;
  }
  front_end_.Idle(*this, (static_cast<uint32_t>(r.cx) << 16) | r.dx);
  r.cf = false;
}

bool Machine::CallVector(uint8_t n) {
  FarPtr v = VectorAddress(n);
  FarPtr handler{
      memory_.ReadWord(v),
      memory_.ReadWord(FarPtr{static_cast<uint16_t>(v.offset + 2), 0})};
  auto it = devices_.routines.find(handler.Linear());
  if (it == devices_.routines.end()) return false;
  // A copy: the routine may install others, which changes the map.
  std::function<void()> routine = it->second;
  routine();
  return true;
}

void Machine::Int16(Regs& r) {
  if (config_.is_class3() && (r.ax == 0x0300 || r.ax == 0x0400)) {
    if (r.ax == 0x0300) StartTone();
    return;
  }
  const bool extended = (r.ah() & 0x10) != 0;
  switch (r.ah()) {
    case 0x00:
    case 0x10:
      r.ax = ReadKey(extended);
      break;
    case 0x01:
    case 0x11:
      DropLacking(extended);
      if (keyboard_.empty()) {
        LetKeysGo();
        front_end_.PollKeys(*this, ++devices_.empty_polls);
        DropLacking(extended);
      }
      if (keyboard_.empty()) {
        r.zf = true;
      } else {
        devices_.empty_polls = 0;
        r.zf = false;
        r.ax = *FrontWord(extended);
      }
      break;
    case 0x02:
      r.set_al(memory_.Read(kKeyboardFlags));
      break;
    case 0x12: {
      uint8_t held = memory_.Read(kKeyboardFlags2);
      uint8_t right = memory_.Read(kKeyboardFlags3);
      // Bits 0, 1 and 4..6 as 0040:0018 has them, the right Ctrl and Alt
      // from 0040:0096 in 2 and 3, SysRq in 7.
      uint8_t ah = static_cast<uint8_t>(
          (held & 0x73) |
          (right & (keyboard::kRightCtrlDown | keyboard::kRightAltDown)) |
          ((held & keyboard::kSysRqDown) != 0 ? 0x80 : 0x00));
      r.set_ah(ah);
      r.set_al(memory_.Read(kKeyboardFlags));
      break;
    }
    default:
      break;
  }
}

std::optional<uint16_t> Machine::FrontWord(bool extended) const {
  uint16_t stored = keyboard_.front();
  if (keyboard_.front_verbatim()) return stored;
  if (extended) return keyboard::ExtendedWord(stored);
  return keyboard::StandardWord(stored);
}

uint16_t Machine::ReadKey(bool extended) {
  for (;;) {
    while (keyboard_.empty()) {
      LetKeysGo();
      front_end_.WaitForKey(*this);
    }
    std::optional<uint16_t> word = FrontWord(extended);
    keyboard_.Pop();
    if (word) return *word;
  }
}

void Machine::DropLacking(bool extended) {
  while (!keyboard_.empty() && !FrontWord(extended)) keyboard_.Pop();
}

void Machine::Int21(Regs& r) {
  if (r.ah() != 0x08) return;
  if (devices_.pending_scan >= 0) {
    r.set_al(static_cast<uint8_t>(devices_.pending_scan));
    devices_.pending_scan = -1;
    return;
  }
  uint16_t key = ReadKey(false);
  uint8_t ch = static_cast<uint8_t>(key & 0xFF);
  if (ch == 0) devices_.pending_scan = key >> 8;
  r.set_al(ch);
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
  if (devices_.tone_on) return;
  devices_.tone_on = true;
  ++devices_.beeps;
  front_end_.Beep();
}

FarPtr Machine::InstallRoutine(std::function<void()> routine) {
  FarPtr at{devices_.next_routine_offset, kRoutineSegment};
  devices_.next_routine_offset =
      static_cast<uint16_t>(devices_.next_routine_offset + 16);
  memory_.Write(at, kIret);
  devices_.routines[at.Linear()] = std::move(routine);
  return at;
}

bool Machine::Press(const KeyPress& press) {
  HoldKeys(press);
  auto set = [this](uint8_t bit, KeyPress::Lock lock) {
    if (lock == KeyPress::Lock::kAsItIs) return;
    uint8_t flags = memory_.Read(kKeyboardFlags);
    memory_.Write(kKeyboardFlags,
                  lock == KeyPress::Lock::kOn ? (flags | bit) : (flags & ~bit));
  };
  set(kCapsLockBit, press.caps_lock);
  set(keyboard::kNumLockOn, press.num_lock);
  keyboard::Action action =
      keyboard::Interpret(press, memory_.Read(kKeyboardFlags));
  if (action.ctrl_break) {
    CtrlBreak();
    return true;
  }
  if (action.print_screen) {
    CallVector(kPrintScreenVector);
    return false;
  }
  memory_.Write(kKeyboardFlags, memory_.Read(kKeyboardFlags) ^ action.toggles);
  if (!action.word) return false;
  // A full buffer loses the word, as the PC's does.
  keyboard_.Push(*action.word);
  return true;
}

void Machine::HoldKeys(const KeyPress& press) {
  namespace k = keyboard;
  const uint8_t held = press.held;
  uint8_t flags = memory_.Read(kKeyboardFlags) & 0xF0;
  if (held & KeyPress::kLeftShift) flags |= k::kLeftShiftDown;
  if (held & KeyPress::kRightShift) flags |= k::kRightShiftDown;
  if (held & KeyPress::kCtrl) flags |= k::kCtrlDown;
  if (held & KeyPress::kAlt) flags |= k::kAltDown;
  memory_.Write(kKeyboardFlags, flags);
  // Pause's bit stays.
  uint8_t down = memory_.Read(kKeyboardFlags2) & 0x08;
  if (held & KeyPress::kLeftCtrl) down |= k::kLeftCtrlDown;
  if (held & KeyPress::kLeftAlt) down |= k::kLeftAltDown;
  if (!press.grey) {
    if (press.scan == scan::kCapsLock) down |= k::kCapsLockDown;
    if (press.scan == scan::kNumLock) down |= k::kNumLockDown;
    if (press.scan == scan::kScrollLock) down |= k::kScrollLockDown;
  }
  // Alt with PrtSc is the SysRq key.
  if (press.scan == scan::kSysRq ||
      (press.grey && press.scan == scan::kPadStar &&
       (held & KeyPress::kAlt) != 0)) {
    down |= k::kSysRqDown;
  }
  memory_.Write(kKeyboardFlags2, down);
  uint8_t right =
      memory_.Read(kKeyboardFlags3) & ~(k::kRightCtrlDown | k::kRightAltDown);
  if (held & KeyPress::kRightCtrl) right |= k::kRightCtrlDown;
  if (held & KeyPress::kRightAlt) right |= k::kRightAltDown;
  memory_.Write(kKeyboardFlags3, right);
}

void Machine::LetKeysGo() { HoldKeys(KeyPress{}); }

bool Machine::PressKey(uint16_t key) {
  return keyboard_.Push(key, /*verbatim=*/true);
}

bool Machine::PressIns() { return Press(key::Grey(scan::kIns)); }

void Machine::SetCapsLock(bool on) {
  uint8_t flags = memory_.Read(kKeyboardFlags);
  memory_.Write(kKeyboardFlags,
                on ? (flags | kCapsLockBit) : (flags & ~kCapsLockBit));
}

void Machine::CtrlBreak() {
  CallVector(kBreakVector);
  keyboard_.Push(0x0000);
}

bool Machine::BreakVectorIsDefault() const {
  FarPtr v = VectorAddress(kBreakVector);
  FarPtr handler{
      memory_.ReadWord(v),
      memory_.ReadWord(FarPtr{static_cast<uint16_t>(v.offset + 2), 0})};
  return handler == kDummyIret;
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
