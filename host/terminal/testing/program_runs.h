#ifndef HOST_TERMINAL_TESTING_PROGRAM_RUNS_H_
#define HOST_TERMINAL_TESTING_PROGRAM_RUNS_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/terminal/terminal_host.h"
#include "host/terminal/testing/scripted_port.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/testing/mem_file_system.h"

namespace pc::testing {

// The outcome of a whole run of a small program on a scripted terminal,
// through RunOnPort.
struct Outcome {
  int status = 0;
  std::vector<uint16_t> keys;  // The key words that the program read.
};

inline Outcome RunProgramOn(
    ScriptedPort& port, const std::function<int(Machine&, Outcome&)>& program,
    bool console = false, bool no_colour = false) {
  MemFileSystem files;
  Outcome run;
  run.status = RunOnPort(port, files,
                         TerminalOptions{.program_name = "prog",
                                         .console_program = console,
                                         .no_colour = no_colour},
                         [&](Machine& m) { return program(m, run); });
  return run;
}

// Writes text in white on blue at the top left of the colour screen.
inline void Show(Machine& m, const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    m.PokeWord(FarPtr{static_cast<uint16_t>(2 * i), 0xB800},
               static_cast<uint16_t>(0x1F00 | static_cast<uint8_t>(text[i])));
  }
}

// Reads a key with INT 16h AH=00h and returns its key word.
inline uint16_t ReadKey(Machine& m) {
  Regs r;
  r.set_ah(0x00);
  m.Int(0x16, r);
  return r.ax;
}

// Shows a line, then reads keys until q.
inline int UntilQ(Machine& m, Outcome& run) {
  Show(m, "probe");
  for (;;) {
    uint16_t k = ReadKey(m);
    run.keys.push_back(k);
    if ((k & 0xFF) == 'q') return 0;
  }
}

}  // namespace pc::testing

#endif  // HOST_TERMINAL_TESTING_PROGRAM_RUNS_H_
