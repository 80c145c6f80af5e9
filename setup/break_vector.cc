#include "setup/break_vector.h"

namespace setup {
namespace {

constexpr pc::FarPtr kOffsetWord{0x006C, 0};
constexpr pc::FarPtr kSegmentWord{0x006E, 0};

}  // namespace

BreakVector::BreakVector(pc::Machine& machine) : machine_(machine) {
  saved_.offset = machine_.PeekWord(kOffsetWord);
  saved_.segment = machine_.PeekWord(kSegmentWord);
}

void BreakVector::PointAt(uint16_t segment, uint16_t offset) {
  Write(pc::FarPtr{offset, segment});
  changed_ = true;
}

void BreakVector::Restore() {
  if (!changed_) return;
  Write(saved_);
  changed_ = false;
}

void BreakVector::Write(pc::FarPtr vector) {
  machine_.Cli();
  machine_.PokeWord(kOffsetWord, vector.offset);
  machine_.PokeWord(kSegmentWord, vector.segment);
  machine_.Sti();
}

}  // namespace setup
