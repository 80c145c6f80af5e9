#include "pc/terminal/terminal_host.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pc/assert.h"
#include "pc/drives.h"
#include "pc/host_file_system.h"
#include "pc/host_printer.h"
#include "pc/machine_config.h"
#include "pc/run.h"
#include "pc/standard_descriptors.h"
#include "pc/terminal/host_terminal_port.h"
#include "pc/terminal/pipe_front_end.h"
#include "pc/terminal/standard_streams.h"
#include "pc/terminal/terminal_front_end.h"

namespace pc {
namespace {

constexpr int kWriteErrorStatus = 2;
constexpr int kSettingErrorStatus = 2;

// The drives of DOSUTILS_DRIVES on the new machine, before the program's
// own.
void UseDrives(Dos& dos, const std::vector<DriveSetting>& drives) {
  for (const DriveSetting& drive : drives) {
    if (drive.folder.empty()) {
      dos.SelectDrive(drive.drive);
      continue;
    }
    FileError error;
    const bool mounted = dos.MountDrive(drive.drive, drive.folder, &error);
    // ParseDriveList takes only the folders that a drive can have.
    DOSUTILS_ASSERT(mounted);
  }
}

}  // namespace

int RunOnPort(TerminalPort& port, FileSystem& files,
              const TerminalOptions& options,
              const std::function<int(Machine&)>& program, Printer* printer) {
  StandardStreams streams(port);
  std::vector<DriveSetting> drives;
  if (const std::optional<std::string> list =
          port.Environment("DOSUTILS_DRIVES")) {
    std::string bad;
    if (!ParseDriveList(*list, &drives, &bad)) {
      streams.Write(2, options.program_name + ": invalid drive '" + bad +
                           "' in DOSUTILS_DRIVES (" + kDriveSettingForm +
                           ")\n");
      return kSettingErrorStatus;
    }
  }
  std::unique_ptr<HostFrontEnd> front;
  if (port.IsTerminal(0)) {
    front = std::make_unique<TerminalFrontEnd>(port, streams, options);
  } else {
    front = std::make_unique<PipeFrontEnd>(port, streams, options);
  }
  MachineConfig config;
  config.model_byte = 0xFC;
  // 80x25 colour, or the monochrome adapter's mode on a terminal without
  // colours.
  config.start_mode = front->start_mode();
  Machine machine(config, *front, files);
  UseDrives(machine.dos(), drives);
  machine.AttachPrinter(printer);
  front->Attach(machine);
  RunResult result = RunProgram(machine, program);
  front->Finish();
  if (!result.completed && !result.reason.empty()) {
    streams.Write(2, options.program_name + ": " + result.reason + "\n");
  }
  // What went to standard output must have got there, or the caller (a
  // script, say) hears of it.
  if (const int error = streams.OutputError(); error != 0) {
    streams.Write(2, options.program_name +
                         ": write error: " + std::strerror(error) + "\n");
    if (result.completed) return kWriteErrorStatus;
  }
  return result.status;
}

int RunOnTerminal(const TerminalOptions& options,
                  const std::function<int(Machine&)>& program) {
  // Before anything opens a file: a file must never become a standard
  // stream.
  if (!OpenClosedStandardDescriptors()) {
    std::fprintf(stderr,
                 "%s: cannot open /dev/null for a closed standard stream\n",
                 options.program_name.c_str());
    return 2;
  }
  HostTerminalPort port;
  HostFileSystem files;
  HostPrinter printer;
  TerminalOptions host_options = options;
  const char* no_colour = std::getenv("NO_COLOR");
  if (no_colour != nullptr && no_colour[0] != '\0')
    host_options.no_colour = true;
  return RunOnPort(port, files, host_options, program, &printer);
}

}  // namespace pc
