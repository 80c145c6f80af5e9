#include "pc/machine.h"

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
  memory_.Write(kModelByte, config.model_byte);
  memory_.Write(kAdapterInfo, config.adapter_inactive ? 0x08 : 0x00);
  memory_.Write(kKeyboardFlags, 0x00);
  memory_.Write(kDummyIret, kIret);
  for (int n = 0; n < 256; ++n) {
    FarPtr v = VectorAddress(static_cast<uint8_t>(n));
    memory_.WriteWord(v, kDummyIret.offset);
    memory_.WriteWord(FarPtr{static_cast<uint16_t>(v.offset + 2), 0},
                      kDummyIret.segment);
  }
}

void Machine::Int(uint8_t n, Regs& r) {
  EndTone();
  bool poll = n == 0x16 && r.ah() == 0x01;
  if (!poll) empty_polls_ = 0;
  switch (n) {
    case 0x10:
      if (video_.Int10(r)) StartTone();
      if (r.ah() == 0x0E) front_end_.Teletype(*this, r.al());
      break;
    case 0x16:
      Int16(r);
      break;
    case 0x21:
      Int21(r);
      break;
    default:
      break;
  }
}

void Machine::Int16(Regs& r) {
  if (config_.is_class3() && (r.ax == 0x0300 || r.ax == 0x0400)) {
    if (r.ax == 0x0300) StartTone();
    return;
  }
  switch (r.ah()) {
    case 0x00:
      while (keyboard_.empty()) front_end_.WaitForKey(*this);
      r.ax = keyboard_.Pop();
      break;
    case 0x01:
      if (keyboard_.empty()) front_end_.PollKeys(*this, ++empty_polls_);
      if (keyboard_.empty()) {
        r.zf = true;
      } else {
        empty_polls_ = 0;
        r.zf = false;
        r.ax = keyboard_.front();
      }
      break;
    case 0x02:
      r.set_al(memory_.Read(kKeyboardFlags));
      break;
    default:
      break;
  }
}

void Machine::Int21(Regs& r) {
  if (r.ah() != 0x08) return;
  if (pending_scan_ >= 0) {
    r.set_al(static_cast<uint8_t>(pending_scan_));
    pending_scan_ = -1;
    return;
  }
  while (keyboard_.empty()) front_end_.WaitForKey(*this);
  uint16_t key = keyboard_.Pop();
  uint8_t ch = static_cast<uint8_t>(key & 0xFF);
  if (ch == 0) pending_scan_ = key >> 8;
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
      return port61_;
    case kPortCrtStatus:
      EndTone();
      ++crt_status_reads_;
      crt_status_ ^= 0x09;
      return crt_status_;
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
  if ((value & kSpeakerData) && !(port61_ & kSpeakerData)) StartTone();
  port61_ = value;
}

void Machine::Cli() {
  EndTone();
  interrupts_enabled_ = false;
}

void Machine::Sti() {
  EndTone();
  interrupts_enabled_ = true;
}

void Machine::StartTone() {
  if (tone_on_) return;
  tone_on_ = true;
  ++beeps_;
  front_end_.Beep();
}

FarPtr Machine::InstallRoutine(std::function<void()> routine) {
  FarPtr at{next_routine_offset_, kRoutineSegment};
  next_routine_offset_ = static_cast<uint16_t>(next_routine_offset_ + 16);
  memory_.Write(at, kIret);
  routines_[at.Linear()] = std::move(routine);
  return at;
}

bool Machine::PressKey(uint16_t key) { return keyboard_.Push(key); }

bool Machine::PressIns() {
  memory_.Write(kKeyboardFlags, memory_.Read(kKeyboardFlags) ^ kInsertBit);
  return keyboard_.Push(0x5200);
}

void Machine::SetCapsLock(bool on) {
  uint8_t flags = memory_.Read(kKeyboardFlags);
  memory_.Write(kKeyboardFlags,
                on ? (flags | kCapsLockBit) : (flags & ~kCapsLockBit));
}

void Machine::CtrlBreak() {
  FarPtr v = VectorAddress(kBreakVector);
  FarPtr handler{
      memory_.ReadWord(v),
      memory_.ReadWord(FarPtr{static_cast<uint16_t>(v.offset + 2), 0})};
  auto it = routines_.find(handler.Linear());
  if (it != routines_.end()) it->second();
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
