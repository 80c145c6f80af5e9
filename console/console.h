#ifndef CONSOLE_CONSOLE_H_
#define CONSOLE_CONSOLE_H_

#include "console/bios.h"
#include "console/guarded_output.h"
#include "console/line_reader.h"
#include "console/screen.h"
#include "console/text_file.h"
#include "pc/machine.h"

namespace console {

// The console of one run of setup. It holds the BIOS services and the
// console output, and the screen helpers, the line reader and the guarded
// output that are built on them, all made together on one machine. Every
// text that setup shows to the user and every key that it reads goes
// through these parts. Each run makes its own Console, so nothing is left
// over from an earlier run.
//
// Typical use:
//   console::Console con(machine);
//   con.output().WriteLine("Choose:");              // plain console text
//   bool more;
//   char c = con.reader().ReadAnswerChar(more);     // one answer line
//   console::TextFile spec(machine);                // a file channel
//   console::TrapFileErrors(spec, true);
//   spec.Assign(name);
//   spec.OpenForReading();
//   if (!console::ReportFileError(con.output(), spec)) { ... ask again ... }
//   con.guarded().WriteText(spec, "text\r");        // counted output
//
// Tests build one with console::testing::ConsoleRig
// (console/testing/console_rig.h), which provides a headless machine with
// in-memory files behind a fault injector.
class Console {
 public:
  explicit Console(pc::Machine& machine)
      : bios_(machine),
        output_(machine, TextFile::Kind::kConsole),
        screen_(bios_),
        reader_(bios_, screen_, output_),
        guarded_(bios_, screen_, output_, reader_) {}
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  pc::Machine& machine() { return bios_.machine(); }
  Bios& bios() { return bios_; }
  // The console output: a text stream on the screen. It is written through
  // BIOS teletype, at the same cursor that the screen helpers use.
  TextFile& output() { return output_; }
  Screen& screen() { return screen_; }
  LineReader& reader() { return reader_; }
  GuardedOutput& guarded() { return guarded_; }

 private:
  Bios bios_;
  TextFile output_;
  Screen screen_;
  LineReader reader_;
  GuardedOutput guarded_;
};

}  // namespace console

#endif  // CONSOLE_CONSOLE_H_
