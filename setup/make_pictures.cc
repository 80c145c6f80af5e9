// make_setup_pictures FOLDER makes the pictures of the screens of setup
// that the README shows, as a user would make them. setup runs on the
// emulated PC, and its answers come from a script. PrtSc prints the
// Function Selection Menu and the Key Definition Menu (reached through
// Create with the default values) on the printer of the host
// (host/host_printer.h). The prints are then named setup-menu and
// setup-keys, each as .svg and .txt, in FOLDER.
#include <cstdio>

#include "host/testing/picture_run.h"
#include "pc/keys.h"
#include "setup/command_line.h"

namespace {

// The number of questions that Create asks in character mode, counting the
// one about changes.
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
  // Prints the menu, then runs Create with every default taken and asks for
  // the key definitions, and prints the Key Definition Menu. The run ends
  // when the script does.
  run.keys.Press(prtsc).Type("3").Key(pc::key::kEnter);
  for (int i = 0; i < kDefaultAnswers; ++i) run.keys.Key(pc::key::kEnter);
  run.keys.Type("Y").Key(pc::key::kEnter).Press(prtsc);
  return run.Finish(
      [](pc::Machine& m) { return setup::RunSetupCommand(m, {}, "setup"); },
      pc::HeadlessFrontEnd::kScriptEnded, {"setup-menu", "setup-keys"});
}
