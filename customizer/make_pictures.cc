// make_pztune_pictures FOLDER makes the pictures of pztune's screens that
// the README shows, in the way that a user would make them. pztune runs on
// the emulated PC with the sample viewer file, its keys come from a script,
// and PrtSc prints the form and the first help page through the host's
// printer (host/host_printer.h). The prints are then named pztune-form and
// pztune-help, each as .svg and .txt, in FOLDER.
#include <cstdio>

#include "customizer/pztune.h"
#include "customizer/sample_viewer.h"
#include "host/testing/picture_run.h"
#include "pc/keys.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: make_pztune_pictures FOLDER\n", stderr);
    return 2;
  }
  pc::testing::PictureRun run("make_pztune_pictures", argv[1]);
  if (!run.Start()) return 1;
  run.files.Put("PZ.EXE",
                customizer::make_viewer_image(customizer::SampleViewer{}));
  const pc::KeyPress prtsc = pc::testing::PictureRun::kPrtSc;
  // The script prints the form, opens the help with F1 and prints its
  // first page. Two Enters then lead through the second page back to the
  // form, and F10 quits.
  run.keys.Press(prtsc)
      .Key(pc::key::F(1))
      .Press(prtsc)
      .Key(pc::key::kEnter)
      .Key(pc::key::kEnter)
      .Key(pc::key::F(10));
  return run.Finish(
      [](pc::Machine& m) {
        return customizer::run_pztune(m, {"PZ.EXE"}, "pztune");
      },
      0, {"pztune-form", "pztune-help"});
}
