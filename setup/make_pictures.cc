// make_setup_pictures FOLDER: the pictures of setup's screens that the
// README shows, made as a user would make them. setup runs on the emulated
// PC, its answers come from a script, and PrtSc prints the Function
// Selection Menu and the Key Definition Menu (reached through Create with
// the default values) through the host's printer (host/host_printer.h). The
// prints are then named setup-menu and setup-keys, each as .svg and .txt,
// in FOLDER.
#include <cstdio>

#include "host/testing/picture_run.h"
#include "pc/keys.h"
#include "setup/command_line.h"

namespace {

// The questions of Create in character mode, and the one about changes.
constexpr int kDefaultAnswers = 13;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: make_setup_pictures FOLDER\n", stderr);
    return 2;
  }
  pc::testing::PictureRun run("make_setup_pictures", argv[1]);
  if (!run.Start()) return 1;
  const pc::KeyPress prtsc = pc::testing::PictureRun::kPrtSc;
  // The menu; Create, every default taken, and the key definitions; the
  // Key Definition Menu. The run ends when the script does.
  run.keys.Press(prtsc).Type("3").Key(pc::key::kEnter);
  for (int i = 0; i < kDefaultAnswers; ++i) run.keys.Key(pc::key::kEnter);
  run.keys.Type("Y").Key(pc::key::kEnter).Press(prtsc);
  return run.Finish(
      [](pc::Machine& m) { return setup::RunSetupCommand(m, {}, "setup"); },
      pc::HeadlessFrontEnd::kScriptEnded, {"setup-menu", "setup-keys"});
}
