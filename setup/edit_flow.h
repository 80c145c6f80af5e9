#ifndef SETUP_EDIT_FLOW_H_
#define SETUP_EDIT_FLOW_H_

#include "setup/setup_state.h"
#include "setup/spec_files.h"

namespace setup {

// The defaults of a specification and the edit flow that Modify and Create
// share: the questionnaire, repeated until the user accepts the answers,
// the hand-off to the Key Definition Menu, and the save loop.
class EditFlow {
 public:
  EditFlow(SetupState& state, SpecFiles& files) : s_(state), files_(files) {}
  EditFlow(const EditFlow&) = delete;
  EditFlow& operator=(const EditFlow&) = delete;

  // Sets every value and ask flag to its default, empties the title, clears
  // changesMade, and empties the key definitions (by reading the key section
  // of the device NUL).
  void ResetToDefaults();
  // Asks one pass of questions. Each question is asked only when its ask
  // flag is true and the mode calls for it. Returns true when the user did
  // not ask to change the entries.
  bool Questionnaire();
  // Runs Questionnaire passes until the user accepts the answers, asks the
  // key definition question, and then runs the save dialogue until the file
  // is written or the user gives up.
  void EditSpecification();

 private:
  SetupState& s_;
  SpecFiles& files_;
};

}  // namespace setup

#endif  // SETUP_EDIT_FLOW_H_
