// make_pztune_pictures FOLDER: the pictures of pztune's screens that the
// README shows, made as a user would make them. pztune runs on the emulated
// PC with the sample viewer file, its keys come from a script, and PrtSc
// prints the form and the first help page through the host's printer
// (host/host_printer.h). The prints are then named pztune-form and
// pztune-help, each as .svg and .txt, in FOLDER.
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "customizer/pztune.h"
#include "customizer/sample_viewer.h"
#include "host/host_printer.h"
#include "host/testing/named_prints.h"
#include "pc/key_press.h"
#include "pc/keys.h"
#include "pc/machine.h"
#include "pc/run.h"
#include "pc/testing/headless.h"
#include "pc/testing/mem_file_system.h"

namespace {

constexpr const char* PICTURES[] = {"pztune-form", "pztune-help"};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: make_pztune_pictures FOLDER\n", stderr);
    return 2;
  }
  pc::testing::NamedPrints prints(argv[1]);
  std::string error;
  if (!prints.Start(&error)) {
    std::fprintf(stderr, "make_pztune_pictures: %s\n", error.c_str());
    return 1;
  }

  pc::HeadlessFrontEnd keys;
  pc::MemFileSystem files;
  files.Put("PZ.EXE",
            customizer::make_viewer_image(customizer::SampleViewer{}));
  // The machine the terminal front end gives the programs.
  pc::MachineConfig config;
  config.model_byte = 0xFC;
  config.start_mode = 3;
  pc::Machine machine(config, keys, files);
  pc::HostPrinter printer(prints.prints().string());
  machine.AttachPrinter(&printer);
  const pc::KeyPress prtsc =
      pc::key::Grey(pc::scan::kPadStar, pc::KeyPress::kLeftShift);
  // The form, F1 and the first help page, then the second page, the form
  // again and F10.
  keys.Press(prtsc)
      .Key(pc::key::F(1))
      .Press(prtsc)
      .Key(pc::key::kEnter)
      .Key(pc::key::kEnter)
      .Key(pc::key::F(10));
  const pc::RunResult run = pc::RunProgram(machine, [](pc::Machine& m) {
    return customizer::run_pztune(m, {"PZ.EXE"}, "pztune");
  });
  if (!run.completed || run.status != 0 || printer.last_name() != "prtsc-002") {
    std::fprintf(stderr,
                 "make_pztune_pictures: the run ended otherwise (status %d, "
                 "%s; last print \"%s\")\n",
                 run.status, run.reason.c_str(), printer.last_name().c_str());
    return 1;
  }
  if (!prints.Name({std::begin(PICTURES), std::end(PICTURES)}, &error)) {
    std::fprintf(stderr, "make_pztune_pictures: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
