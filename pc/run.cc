#include "pc/run.h"

namespace pc {

RunResult RunProgram(Machine& machine,
                     const std::function<int(Machine&)>& program) {
  try {
    int status = program(machine);
    return RunResult{true, status, ""};
  } catch (const PowerOff& off) {
    return RunResult{false, off.status, off.reason};
  }
}

}  // namespace pc
