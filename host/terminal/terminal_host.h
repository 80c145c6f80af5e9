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
  // The name that the program was started by (host/invoked_name.h). Each
  // message that this layer writes for the program begins with this name
  // and a colon.
  std::string program_name;

  // The program talks through teletype output (a console program such as
  // setup). When standard input is not a terminal, its console text goes to
  // standard output as plain lines. In a terminal, its last screen lines
  // stay readable after it ends.
  bool console_program = false;

  // Text written to the standard streams on a terminal (such as the --show
  // samples) has no colours, as NO_COLOR asks. It uses the monochrome
  // display's renditions instead. The emulated screen keeps its colours.
  bool no_colour = false;

  // The host's working folder, as an absolute path. When it is set, drive
  // C: is the host's whole file system, with this folder as its current
  // directory. Every host path then names the same file as on the host
  // (absolute paths, relative paths and those with ".." alike), and
  // "C:NAME" is NAME in the working folder. When it is not set, C: is the
  // working folder itself, as on a new machine (pc/drives.h).
  std::optional<std::string> working_folder = std::nullopt;
};

// Returns the machine that the terminal front end gives the programs: an
// AT-class PC (model byte FCh) started in start_mode, which is 3 (80x25
// colour), or 7 on a terminal without colours.
MachineConfig ProgramMachine(uint8_t start_mode = 3);

// Runs program on an emulated PC attached to the user's terminal, with the
// host's files and a printer that writes each print screen into the
// current folder (host/host_printer.h). If NO_COLOR is set in the
// environment and not empty, options.no_colour is set, and
// options.working_folder is set to the process's working folder.
//
// Returns the status for main. That is the program's own status, or 2 if
// its input ended, the terminal cannot be used or DOSUTILS_DRIVES cannot
// be read; in these cases a message is on standard error. Standard output
// is flushed before the function returns. If anything written to it in the
// run did not get out (a full disk, a closed pipe), "NAME: write error:
// REASON" goes to standard error and the status is 2. A run that the front
// end stopped keeps its own status.
int RunOnTerminal(const TerminalOptions& options,
                  const std::function<int(Machine&)>& program);

// Does the same on any terminal port and file system. It uses the terminal
// front end when standard input is a terminal and the pipe front end
// otherwise, and print screen prints on printer (with none, every print
// fails). The machine's drives are those of a new machine (with C: as
// options.working_folder says), with the settings of the port's
// DOSUTILS_DRIVES applied in their order (see pc/drives.h; for example
// "A:/media/floppy;A:", with settings separated by ";"). A setting that
// does not parse ends the run before the program starts, with "NAME:
// invalid drive 'SETTING' in DOSUTILS_DRIVES (...)" and status 2.
// RunOnTerminal calls this with the host's port, files and printer, once
// the closed standard descriptors are filled.
int RunOnPort(TerminalPort& port, FileSystem& files,
              const TerminalOptions& options,
              const std::function<int(Machine&)>& program,
              Printer* printer = nullptr);

}  // namespace pc

#endif  // HOST_TERMINAL_TERMINAL_HOST_H_
