#include "host/terminal/terminal_host.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "host/host_file_system.h"
#include "host/host_printer.h"
#include "host/standard_descriptors.h"
#include "host/terminal/host_terminal_port.h"
#include "host/terminal/pipe_front_end.h"
#include "host/terminal/standard_streams.h"
#include "host/terminal/terminal_front_end.h"
#include "pc/assert.h"
#include "pc/drives.h"
#include "pc/machine_config.h"
#include "pc/run.h"

namespace pc {
namespace {

constexpr int kWriteErrorStatus = 2;
constexpr int kSettingErrorStatus = 2;

// Mounts and selects the drives of DOSUTILS_DRIVES on the new machine,
// before the program runs.
void UseDrives(Dos& dos, const std::vector<DriveSetting>& drives) {
  for (const DriveSetting& drive : drives) {
    if (drive.folder.empty()) {
      dos.SelectDrive(drive.drive);
      continue;
    }
    FileError error;
    const bool mounted = dos.MountDrive(drive.drive, drive.folder, &error);
    // ParseDriveList accepts only folders that a drive can have, so the
    // mount cannot fail.
    DOSUTILS_ASSERT(mounted);
  }
}

// Makes drive C: the host's whole file system, with folder (the working
// folder) as its current directory. Where DOS names cannot spell the
// folder's path (because a part of it holds a backslash or a colon), C: is
// the working folder itself, as on a new machine.
void UseHostRoot(Dos& dos, const std::string& folder) {
  if (folder.empty() || folder.front() != '/' ||
      !Drives::FolderIsValid(folder)) {
    return;
  }
  FileError error;
  if (!dos.MountDrive(Drives::kDriveC, "/", &error) ||
      !dos.ChangeDirectory(folder, &error)) {
    // A part of the path cannot be spelled as a DOS name, or a folder on
    // the way cannot be searched.
    const bool mounted = dos.MountDrive(Drives::kDriveC, folder, &error);
    DOSUTILS_ASSERT(mounted);
  }
}

}  // namespace

MachineConfig ProgramMachine(uint8_t start_mode) {
  MachineConfig config;
  config.model_byte = 0xFC;
  config.start_mode = start_mode;
  return config;
}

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
  Machine machine(ProgramMachine(front->start_mode()), *front, files);
  if (options.working_folder)
    UseHostRoot(machine.dos(), *options.working_folder);
  UseDrives(machine.dos(), drives);
  machine.AttachPrinter(printer);
  front->Attach(machine);
  RunResult result = RunProgram(machine, program);
  front->Finish();
  if (!result.completed && !result.reason.empty()) {
    streams.Write(2, options.program_name + ": " + result.reason + "\n");
  }
  // What went to standard output must have got there; if it did not, the
  // caller (a script, for example) must hear of it.
  if (const int error = streams.OutputError(); error != 0) {
    streams.Write(2, options.program_name +
                         ": write error: " + std::strerror(error) + "\n");
    if (result.completed) return kWriteErrorStatus;
  }
  return result.status;
}

int RunOnTerminal(const TerminalOptions& options,
                  const std::function<int(Machine&)>& program) {
  // This must come before anything opens a file, so that a file never
  // becomes a standard stream.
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
  std::error_code error;
  const std::filesystem::path working = std::filesystem::current_path(error);
  if (!error) host_options.working_folder = working.string();
  return RunOnPort(port, files, host_options, program, &printer);
}

}  // namespace pc
