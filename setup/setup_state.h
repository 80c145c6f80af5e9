#ifndef SETUP_SETUP_STATE_H_
#define SETUP_SETUP_STATE_H_

#include <string>

#include "console/console.h"
#include "console/text_file.h"
#include "keyspec/key_definitions.h"
#include "setup/answers.h"
#include "setup/terminal_values.h"

namespace setup {

// The state of one run of setup, shared by the menu, the edit flow and the
// specification files. Each run makes its own state, so nothing survives
// from an earlier run.
struct SetupState {
  explicit SetupState(console::Console& console)
      : con(console),
        answers(console),
        keys(console, [this] { answers.NoteChange(); }),
        SpecIn(console.machine()),
        SpecOut(console.machine()) {}
  SetupState(const SetupState&) = delete;
  SetupState& operator=(const SetupState&) = delete;

  console::Console& con;
  // The prompts. They own the modified flag of the program, which the key
  // definition editor sets through NoteChange.
  Answers answers;
  keyspec::KeyDefinitions keys;
  TerminalValues values;
  AskFlags askFlags;
  // The heading of the edit screens: "Creating a Specification File", or
  // the name of the loaded file as the user typed it.
  std::string screenTitle;
  // Reads the files that are loaded.
  console::TextFile SpecIn;
  // Writes the files that are saved, and ZU$$ZI.SET. It also looks at a
  // file before the file is overwritten, and reads a written file back.
  console::TextFile SpecOut;
};

}  // namespace setup

#endif  // SETUP_SETUP_STATE_H_
