#ifndef PC_RUN_H_
#define PC_RUN_H_

#include <functional>
#include <string>

#include "pc/machine.h"

namespace pc {

// How a program run on a machine ended.
struct RunResult {
  bool completed = false;  // the program returned; it was not switched off
  int status = 0;          // its exit status, or the PowerOff status
  std::string reason;      // the reason the machine was switched off
};

// Runs program on machine until it returns or the front end switches the
// machine off (PowerOff).
RunResult RunProgram(Machine& machine,
                     const std::function<int(Machine&)>& program);

}  // namespace pc

#endif  // PC_RUN_H_
