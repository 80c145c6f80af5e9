// pckeys: shows how the terminal's keys arrive on the emulated PC.
#include "pc/pckeys/key_viewer.h"
#include "pc/terminal/terminal_host.h"

int main() {
  return pc::RunOnTerminal(pc::TerminalOptions{}, pc::pckeys::RunKeyViewer);
}
