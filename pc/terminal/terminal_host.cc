// Placeholder until the terminal front end lands: reads key bytes from
// standard input and shows nothing.
#include "pc/terminal/terminal_host.h"

#include <unistd.h>

#include <cstdio>

#include "pc/host_file_system.h"
#include "pc/keys.h"
#include "pc/run.h"

namespace pc {
namespace {

class StdinFrontEnd : public FrontEnd {
 public:
  void WaitForKey(Machine& machine) override {
    unsigned char c;
    ssize_t n = ::read(0, &c, 1);
    if (n <= 0) throw PowerOff{2, "input ended"};
    machine.PressKey(key::ForChar(c == '\n' ? '\r' : c));
  }
  void PollKeys(Machine& machine, int empty_polls) override {
    if (empty_polls >= 2) WaitForKey(machine);
  }
  void Beep() override {}
  void WriteStream(int handle, const uint8_t* data, size_t count) override {
    std::fwrite(data, 1, count, handle == 2 ? stderr : stdout);
  }
};

}  // namespace

int RunOnTerminal(const TerminalOptions& options,
                  const std::function<int(Machine&)>& program) {
  (void)options;
  StdinFrontEnd front;
  HostFileSystem files;
  Machine machine(MachineConfig{}, front, files);
  RunResult r = RunProgram(machine, program);
  if (!r.completed) std::fprintf(stderr, "%s\n", r.reason.c_str());
  return r.status;
}

}  // namespace pc
