#include "setup/edit_flow.h"

#include "console/char_set.h"

namespace setup {
namespace {

const console::CharSet kFourChoices = console::CharSet::Of("1234");
const console::CharSet kTwoChoices = console::CharSet::Of("12");
// The prompt character may be typed as itself when it is a graphic
// character other than the space and the digits.
const console::CharSet kPromptChars =
    console::CharSet::Range(0x21, 0x2F) | console::CharSet::Range(0x3A, 0x7E);

}  // namespace

void EditFlow::ResetToDefaults() {
  s_.values = TerminalValues();
  s_.askFlags = AskFlags();
  s_.screenTitle.clear();
  s_.answers.ClearChanges();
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
  auto q = [](int line) { return QuestionText(line); };

  out.WriteLineEnd();
  out.WriteLine("Answer each question or press Enter to accept the default.");
  out.WriteLineEnd();
  if (ask[kLineSpeedLine]) {
    a.AskCode(q(kLineSpeedLine), v.lineSpeed, {},
              [&a](int16_t n) { return a.CheckLineSpeed(n); });
  }
  if (ask[kBlockModeLine]) a.AskYesNo(q(kBlockModeLine), v.blockMode);
  const bool block = v.blockMode == 'Y';
  // Block mode always runs half duplex with automatic new line; setting
  // them is no change of the user's.
  if (block) {
    v.halfDuplex = 'Y';
  } else if (ask[kHalfDuplexLine]) {
    a.AskYesNo(q(kHalfDuplexLine), v.halfDuplex);
  }
  if (ask[kParityLine]) a.AskChoice(q(kParityLine), v.parity, kFourChoices);
  if (ask[kStopBitsLine]) {
    a.AskChoice(q(kStopBitsLine), v.stopBits, kTwoChoices);
  }
  if (block) {
    v.autoNewLine = 'Y';
  } else if (ask[kAutoNewLineLine]) {
    a.AskYesNo(q(kAutoNewLineLine), v.autoNewLine);
  }
  // Not answered yet: the default follows the mode.
  if (v.autoLineFeed == 'X') v.autoLineFeed = v.blockMode;
  if (ask[kAutoLineFeedLine]) a.AskYesNo(q(kAutoLineFeedLine), v.autoLineFeed);
  if (ask[kCarriageReturnLine]) {
    a.AskYesNo(q(kCarriageReturnLine), v.carriageReturn);
  }
  if (block && ask[kNullSuppressLine]) {
    a.AskYesNo(q(kNullSuppressLine), v.nullSuppress);
  }
  if (ask[kEndOfMessageLine]) {
    a.AskChoice(q(kEndOfMessageLine), v.endOfMessage, kFourChoices);
  }
  if (ask[kScrollingLine]) a.AskYesNo(q(kScrollingLine), v.scrolling);
  if (!block && ask[kPromptCharLine]) {
    a.AskCode(q(kPromptCharLine), v.promptChar, kPromptChars,
              [&a](int16_t n) { return a.CheckPromptCode(n); });
  }
  if (!block && ask[kXonXoffLine]) a.AskYesNo(q(kXonXoffLine), v.xonXoff);
  out.WriteLineEnd();
  v.changeEntries = 'N';
  if (ask[kChangeEntriesLine]) {
    a.AskConfirm(q(kChangeEntriesLine), v.changeEntries);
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
  while (files_.SaveDialogue()) {
    if (files_.WriteSpecification(s_.SpecOut)) break;
  }
}

}  // namespace setup
