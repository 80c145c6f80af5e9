/*
 * Drives the Function Selection Menu as a loop over one SetupState, which the file operations and
 * the edit flow both work on. A pass resets that state, reads one choice, and hands over to
 * loading, selecting, editing or clearing the selection. Choice 4, or choice 1 once a file has
 * loaded, ends the loop; the other paths clear the screen and show the menu again.
 */
#include "setup/setup_program.h"

#include "console/console.h"
#include "setup/break_vector.h"
#include "setup/edit_flow.h"
#include "setup/setup_state.h"
#include "setup/spec_files.h"

namespace setup {
namespace {

// The choice that stands for an answer of more than one non-blank
// character.
constexpr char kNoChoice = '\xFF';

void WriteBanner(console::TextFile& out) {
  out.WriteLine("Orvane Personal Computer");
  out.WriteLine("Orvane 4816 Emulation Program");
  out.WriteLine("Version 1.00 Copyright (C) the authors of this program");
  out.WriteLine("Program Name: Valorin");
}

void WriteMenu(console::TextFile& out) {
  out.WriteLineEnd();
  out.WriteLineEnd();
  out.WriteLine("Function Selection Menu");
  out.WriteLineEnd();
  out.WriteLine("Choose:");
  out.WriteLineEnd();
  out.WriteLine("1. Select a specification file to run as a terminal");
  out.WriteLine("2. Modify a specification file");
  out.WriteLine("3. Create a specification file");
  out.WriteLine("4. Exit program");
  out.WriteLineEnd();
  out.Write("Type number and press Enter: ");
}

}  // namespace

int RunSetup(pc::Machine& machine) {
  return RunSetupWithLockWait(machine, console::kLockWaitSeconds);
}

int RunSetupWithLockWait(pc::Machine& machine, int lockWait) {
  console::Console con(machine);
  SetupState state(con);
  SpecFiles files(state);
  files.SetLockWait(lockWait);
  // EditFlow keeps references to state and files, so both must be declared before it and outlive
  // it.
  EditFlow edit(state, files);
  console::TextFile& out = con.output();

  BreakVector breakVector(machine);
  con.screen().ClearScreen();
  // The banner is written while the Ctrl-Break handling of the system is
  // still in force.
  WriteBanner(out);
  breakVector.PointAt(con.bios().NullInterruptSegment(),
                      con.bios().NullInterruptOffset());

  bool finished = false;
  while (!finished) {
    // Create relies on this reset: after a Create with 9600 baud, the next one offers 300 again.
    edit.ResetToDefaults();
    WriteMenu(out);
    bool more;
    char menuChoice = con.reader().ReadAnswerChar(more);
    // An answer such as 12 or 1 2 sets more. kNoChoice matches no case, so the default branch
    // refuses it.
    if (more) menuChoice = kNoChoice;
    switch (menuChoice) {
      case '1':
        if (files.LoadSpecification()) {
          out.WriteLineEnd();
          if (files.SelectForRun()) {
            out.WriteLine("Selection of terminal specifications complete");
          } else {
            out.WriteLine("Program returning to DOS");
          }
          // This holds for a failed selection too: once a file has loaded, the menu does not come
          // back, and the exit status is still 0.
          finished = true;
        } else {
          con.screen().ClearScreen();
        }
        break;
      case '2':
        if (files.LoadSpecification()) edit.EditSpecification();
        con.screen().ClearScreen();
        break;
      case '3':
        state.screenTitle = "Creating a Specification File";
        edit.EditSpecification();
        con.screen().ClearScreen();
        break;
      case '4':
        files.ClearSelection();
        out.WriteLineEnd();
        out.WriteLine("Program returning to DOS");
        finished = true;
        break;
      default:
        // The screen is cleared before the message is written, so the message stands above the
        // next menu.
        con.screen().ClearScreen();
        out.WriteLine("Please enter one of the indicated choices.");
        break;
    }
  }
  breakVector.Restore();
  return 0;
}

}  // namespace setup
