// make_setup_pictures FOLDER: the pictures of setup's screens that the
// README shows, made as a user would make them. setup runs on the emulated
// PC, its answers come from a script, and PrtSc prints the Function
// Selection Menu and the Key Definition Menu (reached through Create with
// the default values) through the host's printer (host/host_printer.h). The
// prints are then named setup-menu and setup-keys, each as .svg and .txt,
// in FOLDER.
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "host/host_printer.h"
#include "host/testing/named_prints.h"
#include "pc/key_press.h"
#include "pc/keys.h"
#include "pc/machine.h"
#include "pc/run.h"
#include "pc/testing/headless.h"
#include "pc/testing/mem_file_system.h"
#include "setup/command_line.h"

namespace {

constexpr const char* kPictures[] = {"setup-menu", "setup-keys"};
// The questions of Create in character mode, and the one about changes.
constexpr int kDefaultAnswers = 13;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: make_setup_pictures FOLDER\n", stderr);
    return 2;
  }
  pc::testing::NamedPrints prints(argv[1]);
  std::string error;
  if (!prints.Start(&error)) {
    std::fprintf(stderr, "make_setup_pictures: %s\n", error.c_str());
    return 1;
  }

  pc::HeadlessFrontEnd keys;
  pc::MemFileSystem files;
  // The machine the terminal front end gives the programs.
  pc::MachineConfig config;
  config.model_byte = 0xFC;
  config.start_mode = 3;
  pc::Machine machine(config, keys, files);
  pc::HostPrinter printer(prints.prints().string());
  machine.AttachPrinter(&printer);
  const pc::KeyPress prtsc =
      pc::key::Grey(pc::scan::kPadStar, pc::KeyPress::kLeftShift);
  // The menu; Create, every default taken, and the key definitions; the
  // Key Definition Menu. The run ends when the script does.
  keys.Press(prtsc).Type("3").Key(pc::key::kEnter);
  for (int i = 0; i < kDefaultAnswers; ++i) keys.Key(pc::key::kEnter);
  keys.Type("Y").Key(pc::key::kEnter).Press(prtsc);
  const pc::RunResult run = pc::RunProgram(machine, [](pc::Machine& m) {
    return setup::RunSetupCommand(m, {}, "setup");
  });
  if (run.status != pc::HeadlessFrontEnd::kScriptEnded ||
      printer.last_name() != "prtsc-002") {
    std::fprintf(stderr,
                 "make_setup_pictures: the run ended otherwise (status %d, "
                 "%s; last print \"%s\")\n",
                 run.status, run.reason.c_str(), printer.last_name().c_str());
    return 1;
  }
  if (!prints.Name({std::begin(kPictures), std::end(kPictures)}, &error)) {
    std::fprintf(stderr, "make_setup_pictures: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
