/*
 * Walks the user through the values of a terminal specification and ends with a saved file or
 * none. The questions come from the rows of kValueLines in table order, and the answers go
 * straight into s_.values, so a repeated pass offers the previous answers as defaults.
 * ResetToDefaults has to run before EditSpecification, and a file to be modified is loaded between
 * the two.
 */
#include "setup/edit_flow.h"

#include "console/char_set.h"

namespace setup {
namespace {

// Asks the question of row with the prompt that its kind takes.
void Ask(Answers& a, const ValueLine& row, TerminalValues& v) {
  switch (row.kind) {
    case ValueKind::kLineSpeed:
      a.AskCode(row.question, v.*row.field.number, {},
                [&a](int16_t n) { return a.CheckLineSpeed(n); });
      break;
    case ValueKind::kPromptCode:
      a.AskCode(row.question, v.*row.field.number, kPromptCodeChars,
                [&a](int16_t n) { return a.CheckPromptCode(n); });
      break;
    case ValueKind::kYesNo:
      a.AskYesNo(row.question, v.*row.field.character);
      break;
    case ValueKind::kChoice:
      a.AskChoice(row.question, v.*row.field.character,
                  console::CharSet::Of(row.choices));
      break;
    case ValueKind::kFileName:
      break;  // The save dialogue asks for the file name.
  }
}

}  // namespace

void EditFlow::ResetToDefaults() {
  s_.values = TerminalValues();
  s_.askFlags = AskFlags();
  s_.screenTitle.clear();
  s_.answers.ClearChanges();
  files_.ForgetLoadedFile();
  console::TextFile& in = s_.SpecIn;
  console::TrapFileErrors(in, true);
  in.Close();
  console::TrapFileErrors(in, true);
  in.Assign("NUL");
  console::TrapFileErrors(in, true);
  in.OpenForReading();
  s_.keys.ReadKeySection(in, kKeySectionLine);
  console::TrapFileErrors(in, true);
  in.Close();
}

bool EditFlow::Questionnaire() {
  TerminalValues& v = s_.values;
  const AskFlags& ask = s_.askFlags;
  Answers& a = s_.answers;
  console::TextFile& out = s_.con.output();

  out.WriteLineEnd();
  out.WriteLine("Answer each question or press Enter to accept the default.");
  out.WriteLineEnd();
  for (const ValueLine& row : kValueLines) {
    if (row.asked == Asked::kByTheFlow) continue;
    const bool block = v.blockMode == 'Y';
    // The value has not been answered yet, so its default follows the mode.
    if (row.field.character != nullptr &&
        v.*row.field.character == kNotAnswered) {
      // This happens even when the row is fixed. In character mode X becomes N, and if a second
      // pass switches to block mode the N stays, since it no longer equals kNotAnswered.
      v.*row.field.character = v.blockMode;
    }
    // Block mode always runs half duplex with automatic new line. Setting
    // these values does not count as a change by the user.
    if (row.asked == Asked::kYInBlockMode && block) {
      v.*row.field.character = 'Y';
      continue;
    }
    if ((row.asked == Asked::kInBlockMode && !block) ||
        (row.asked == Asked::kInCharacterMode && block)) {
      continue;
    }
    if (ask[row.line]) Ask(a, row, v);
  }
  out.WriteLineEnd();
  // Without this, a Y from a loaded file would repeat the questions forever when this question is
  // fixed.
  v.changeEntries = 'N';
  if (ask[kChangeEntriesLine]) {
    a.AskConfirm(QuestionText(kChangeEntriesLine), v.changeEntries);
  }
  return v.changeEntries == 'N';
}

void EditFlow::EditSpecification() {
  console::TextFile& out = s_.con.output();
  do {
    s_.con.screen().ClearScreen();
    out.WriteLine(s_.screenTitle);
    out.WriteLineEnd();
  } while (!Questionnaire());
  s_.values.modifyKeys = 'N';
  if (s_.askFlags[kModifyKeysLine]) {
    s_.answers.AskConfirm(QuestionText(kModifyKeysLine), s_.values.modifyKeys);
  }
  if (s_.values.modifyKeys == 'Y') {
    s_.keys.KeyDefinitionMenu(s_.values.blockMode == 'Y');
  }
  // A write that returns false leads back to the dialogue, where another name can be given.
  while (files_.SaveDialogue()) {
    if (files_.WriteSpecification(s_.SpecOut, SpecFiles::Replace::kAsked)) {
      break;
    }
  }
}

}  // namespace setup
