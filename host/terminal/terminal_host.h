#ifndef HOST_TERMINAL_TERMINAL_HOST_H_
#define HOST_TERMINAL_TERMINAL_HOST_H_

#include <functional>
#include <optional>
#include <string>

#include "pc/machine.h"

namespace pc {

class FileSystem;
class Printer;
class TerminalPort;

struct TerminalOptions {
  // The name the program was started by (host/invoked_name.h), for the
  // messages this layer writes for it: each begins with it and a colon.
  std::string program_name;

  // The program talks through teletype output (a console program such as
  // setup): with standard input not a terminal its console text goes to
  // standard output as plain lines, and in a terminal its last screen lines
  // stay readable after it ends.
  bool console_program = false;

  // No colours in what goes to the standard streams on a terminal (the
  // --show samples), as NO_COLOR asks: they take the monochrome
  // display's renditions instead. The emulated screen keeps its colours.
  bool no_colour = false;

  // The host's working folder, as an absolute path. When it is set, drive
  // C: is the host's whole file system with this folder as its current
  // directory, so that every host path names the same file as on the host
  // (absolute ones, relative ones and those with ".." alike) and "C:NAME"
  // is NAME in the working folder. Without it, C: is the working folder
  // itself, as on a new machine (pc/drives.h).
  std::optional<std::string> working_folder = std::nullopt;
};

// The machine that the terminal front end gives the programs: an AT-class
// PC (model byte FCh) started in start_mode, 3 (80x25 colour) or 7 on a
// terminal without colours.
MachineConfig ProgramMachine(uint8_t start_mode = 3);

// Runs program on an emulated PC attached to the user's terminal, with the
// host's files, and a printer that writes each print screen into the
// current folder (host/host_printer.h). NO_COLOR in the environment, set and
// not empty, sets options.no_colour; the working folder sets
// options.working_folder. Returns the status for main: the
// program's own, or 2 when its input ended, the terminal cannot be used or
// DOSUTILS_DRIVES cannot be read (a message then is on standard error).
// Before it returns standard output is flushed; when anything written to it
// in the run did not get out (a full disk, a closed pipe), "NAME: write
// error: REASON" goes to standard error and the status is 2 (a run the
// front end stopped keeps its own).
int RunOnTerminal(const TerminalOptions& options,
                  const std::function<int(Machine&)>& program);

// The same on any terminal port and file system: the terminal front end
// when standard input is a terminal, the pipe front end otherwise, and
// print screen on printer (none: every print fails). The machine's drives
// are those of a new one (C: as options.working_folder says) with the
// settings of the port's DOSUTILS_DRIVES applied in their order (pc/drives.h: "A:/media/floppy;A:", settings
// separated by ";"); one that does not parse ends the run before the
// program starts, with "NAME: invalid drive 'SETTING' in DOSUTILS_DRIVES
// (...)" and status 2. RunOnTerminal is this on the host's port, files and
// printer, once the closed standard descriptors are filled.
int RunOnPort(TerminalPort& port, FileSystem& files,
              const TerminalOptions& options,
              const std::function<int(Machine&)>& program,
              Printer* printer = nullptr);

}  // namespace pc

#endif  // HOST_TERMINAL_TERMINAL_HOST_H_
