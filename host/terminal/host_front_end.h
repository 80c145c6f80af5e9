#ifndef HOST_TERMINAL_HOST_FRONT_END_H_
#define HOST_TERMINAL_HOST_FRONT_END_H_

#include <cstdint>

#include "pc/front_end.h"

namespace pc {

class Machine;

// What RunOnPort needs of a front end for users, beyond FrontEnd.
class HostFrontEnd : public FrontEnd {
 public:
  // The video mode the machine starts in: 3 (80x25 colour), or 7 on a
  // terminal without colours.
  virtual uint8_t start_mode() const { return 3; }
  void Attach(Machine& machine) { machine_ = &machine; }
  // Called when the run is over. Gives the terminal back and leaves a
  // console program's last screen lines readable.
  virtual void Finish() = 0;

 protected:
  Machine* machine_ = nullptr;
};

}  // namespace pc

#endif  // HOST_TERMINAL_HOST_FRONT_END_H_
