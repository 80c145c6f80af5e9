#ifndef PC_TESTING_MACHINE_STATE_H_
#define PC_TESTING_MACHINE_STATE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "pc/memory.h"

namespace pc::testing {

// Everything that a program or a front end can see of a machine: every byte
// of its memory (including the BIOS data, the vectors and the screen), the
// video BIOS's mode, cursors and shadow updates, the keyboard, the ports and
// the speaker, the open files and the drives.
struct MachineState {
  std::vector<uint8_t> memory;
  int mode = 0;
  int rows = 0;
  int cursor_row = 0;
  int cursor_col = 0;
  int cursor_shape = 0;
  std::vector<std::string> shadow_updates;  // "SSSS:OOOO+cells"
  size_t keys_waiting = 0;
  int port61 = 0;
  int beeps = 0;
  bool interrupts_enabled = false;
  long crt_status_reads = 0;
  int open_files = 0;
  // "C:=FOLDER\DIRECTORY" for each drive with a disk, then the current
  // drive ("current C:").
  std::string drives;
  bool break_vector_default = false;
};

inline std::string DrivesOf(const Drives& drives) {
  std::string text;
  for (int d = 0; d < Drives::kCount; ++d) {
    if (!drives.folder(d)) continue;
    text += static_cast<char>('A' + d);
    text += ":=" + *drives.folder(d);
    for (const std::string& part : drives.directory(d)) text += "\\" + part;
    text += ' ';
  }
  text += "current ";
  text += static_cast<char>('A' + drives.current());
  text += ':';
  return text;
}

inline MachineState StateOf(Machine& machine) {
  MachineState s;
  s.memory.resize(Memory::kSize);
  for (uint32_t a = 0; a < Memory::kSize; ++a) {
    s.memory[a] = machine.memory().Read(a);
  }
  const VideoBios& v = machine.video();
  s.mode = v.mode();
  s.rows = v.rows();
  s.cursor_row = v.cursor_row();
  s.cursor_col = v.cursor_col();
  s.cursor_shape = v.cursor_shape();
  for (const ShadowUpdate& u : v.shadow_updates()) {
    s.shadow_updates.push_back(std::to_string(u.first_cell.segment) + ":" +
                               std::to_string(u.first_cell.offset) + "+" +
                               std::to_string(u.cells));
  }
  s.keys_waiting = machine.keys_waiting();
  s.port61 = machine.port61();
  s.beeps = machine.beeps();
  s.interrupts_enabled = machine.interrupts_enabled();
  s.crt_status_reads = machine.crt_status_reads();
  s.open_files = machine.dos().open_files();
  s.drives = DrivesOf(machine.dos().drives());
  s.break_vector_default = machine.BreakVectorIsDefault();
  return s;
}

// Describes the first difference between two states in words, or returns ""
// when the states are the same.
inline std::string Difference(const MachineState& a, const MachineState& b) {
  for (uint32_t i = 0; i < a.memory.size() && i < b.memory.size(); ++i) {
    if (a.memory[i] != b.memory[i]) {
      return "memory at " + std::to_string(i) + ": " +
             std::to_string(a.memory[i]) + " and " +
             std::to_string(b.memory[i]);
    }
  }
  auto differ = [](const char* what, auto x, auto y) {
    return x == y ? std::string()
                  : std::string(what) + ": " + std::to_string(x) + " and " +
                        std::to_string(y);
  };
  for (const std::string& d :
       {differ("memory size", a.memory.size(), b.memory.size()),
        differ("mode", a.mode, b.mode), differ("rows", a.rows, b.rows),
        differ("cursor row", a.cursor_row, b.cursor_row),
        differ("cursor column", a.cursor_col, b.cursor_col),
        differ("cursor shape", a.cursor_shape, b.cursor_shape),
        differ("shadow updates", a.shadow_updates.size(),
               b.shadow_updates.size()),
        differ("keys waiting", a.keys_waiting, b.keys_waiting),
        differ("port 61h", a.port61, b.port61),
        differ("beeps", a.beeps, b.beeps),
        differ("interrupts enabled", a.interrupts_enabled,
               b.interrupts_enabled),
        differ("port 3DAh reads", a.crt_status_reads, b.crt_status_reads),
        differ("open files", a.open_files, b.open_files),
        differ("Ctrl-Break vector at the BIOS", a.break_vector_default,
               b.break_vector_default)}) {
    if (!d.empty()) return d;
  }
  if (a.shadow_updates != b.shadow_updates) return "shadow updates differ";
  if (a.drives != b.drives) return "drives: " + a.drives + " and " + b.drives;
  return "";
}

}  // namespace pc::testing

#endif  // PC_TESTING_MACHINE_STATE_H_
