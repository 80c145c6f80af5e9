#ifndef SETUP_BREAK_VECTOR_H_
#define SETUP_BREAK_VECTOR_H_

#include <cstdint>

#include "pc/machine.h"
#include "pc/regs.h"

namespace setup {

// The Ctrl-Break vector, interrupt 1Bh: the far pointer at 0000:006Ch (the
// offset word) and 0000:006Eh (the segment word). The vector as it was found
// is kept (savedBreakVector) and put back by Restore, or at the latest when
// the object is destroyed, so that the Ctrl-Break handling of the system is
// always back in place when the program ends.
class BreakVector {
 public:
  explicit BreakVector(pc::Machine& machine);
  ~BreakVector() { Restore(); }
  BreakVector(const BreakVector&) = delete;
  BreakVector& operator=(const BreakVector&) = delete;

  // Points the vector at segment:offset. Both words are written with
  // interrupts masked, so that a Ctrl-Break never sees half a vector.
  void PointAt(uint16_t segment, uint16_t offset);
  // Puts back the vector as it was found, if it has been changed.
  void Restore();

  pc::FarPtr savedBreakVector() const { return saved_; }

 private:
  void Write(pc::FarPtr vector);

  pc::Machine& machine_;
  pc::FarPtr saved_;
  bool changed_ = false;
};

}  // namespace setup

#endif  // SETUP_BREAK_VECTOR_H_
