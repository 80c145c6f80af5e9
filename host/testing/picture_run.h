#ifndef HOST_TESTING_PICTURE_RUN_H_
#define HOST_TESTING_PICTURE_RUN_H_

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/host_printer.h"
#include "host/terminal/terminal_host.h"
#include "host/testing/named_prints.h"
#include "pc/key_press.h"
#include "pc/machine.h"
#include "pc/run.h"
#include "pc/testing/headless.h"
#include "pc/testing/mem_file_system.h"

namespace pc::testing {

// Runs a program to make the README's pictures of its screens, the way a
// user would make them. The program runs on the machine that the terminal
// front end gives it (ProgramMachine). Its keys come from a script and its
// files are in memory. PrtSc prints through the host's printer into the
// prints folder of a NamedPrints, and the prints are then given their
// names.
//
//   pc::testing::PictureRun run("make_x_pictures", argv[1]);
//   if (!run.Start()) return 1;
//   run.keys.Press(pc::testing::PictureRun::kPrtSc).Key(...);
//   return run.Finish(program, 0, {"x-form", "x-help"});
class PictureRun {
 public:
  // PrtSc as a user presses it: Shift with the grey *.
  static constexpr KeyPress kPrtSc =
      key::Grey(scan::kPadStar, KeyPress::kLeftShift);

  // tool is the name that starts each message, and folder is where the
  // pictures go.
  PictureRun(std::string tool, std::filesystem::path folder)
      : tool_(std::move(tool)),
        prints_(std::move(folder)),
        machine_(ProgramMachine(), keys, files),
        printer_(prints_.prints().string()) {
    machine_.AttachPrinter(&printer_);
  }
  PictureRun(const PictureRun&) = delete;
  PictureRun& operator=(const PictureRun&) = delete;

  // Creates the prints folder afresh. Returns false, after writing a message
  // on standard error, when the folder cannot be created.
  bool Start() {
    std::string error;
    if (prints_.Start(&error)) return true;
    std::fprintf(stderr, "%s: %s\n", tool_.c_str(), error.c_str());
    return false;
  }

  // Runs program. When the program ends with status and has printed one
  // screen for each of names, the prints take those names and the result is
  // 0. Otherwise, a message on standard error says what happened, and the
  // result is 1.
  int Finish(const std::function<int(Machine&)>& program, int status,
             const std::vector<std::string>& names) {
    const RunResult run = RunProgram(machine_, program);
    char last[32];
    std::snprintf(last, sizeof last, "prtsc-%03zu", names.size());
    if (run.status != status || printer_.last_name() != last) {
      std::fprintf(stderr,
                   "%s: the run ended otherwise (status %d, %s; last print "
                   "\"%s\")\n",
                   tool_.c_str(), run.status, run.reason.c_str(),
                   printer_.last_name().c_str());
      return 1;
    }
    std::string error;
    if (!prints_.Name(names, &error)) {
      std::fprintf(stderr, "%s: %s\n", tool_.c_str(), error.c_str());
      return 1;
    }
    return 0;
  }

  HeadlessFrontEnd keys;
  MemFileSystem files;

 private:
  std::string tool_;
  NamedPrints prints_;
  Machine machine_;
  HostPrinter printer_;
};

}  // namespace pc::testing

#endif  // HOST_TESTING_PICTURE_RUN_H_
