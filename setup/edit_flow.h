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

  // Every value and ask flag at its default, the title empty, changesMade
  // false, and the key definitions emptied (by reading the key section of
  // the device NUL).
  void ResetToDefaults();
  // One pass of questions, each asked only when its ask flag is true and
  // the mode calls for it; true when the user did not ask to change the
  // entries.
  bool Questionnaire();
  // Questionnaire passes until accepted, the key definition question, then
  // the save dialogue until the file is written or the user gives up.
  void EditSpecification();

 private:
  SetupState& s_;
  SpecFiles& files_;
};

}  // namespace setup

#endif  // SETUP_EDIT_FLOW_H_
