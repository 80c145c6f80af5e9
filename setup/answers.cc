/*
 * Asks for values on the console one answer line at a time and keeps asking until an answer is
 * acceptable. Each question works on the caller's variable directly: the value in it is shown as
 * the default, and an empty line leaves it as it was. AskCode leaves judging the value to the
 * check passed in, which also writes the message. The modified flag is worked out by comparing the
 * final value with the one held on entry, so retyping the same value does not set it.
 */
#include "setup/answers.h"

namespace setup {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void Answers::WriteQuestion(std::string_view question, char shown) {
  out_.Write(question);
  out_.Write(" [");
  out_.Write(shown);
  out_.Write("]: ");
}

void Answers::WriteQuestion(std::string_view question, int16_t shown) {
  out_.Write(question);
  out_.Write(" [");
  out_.WriteDecimal(shown);
  out_.Write("]: ");
}

void Answers::AskCode(std::string_view question, int16_t& variable,
                      const console::CharSet& acceptChars, const Check& check) {
  const int16_t old = variable;
  for (;;) {
    // The range is tested before the cast, since a larger value could wrap to an accepted
    // character: 321 would become 65, 'A'.
    if (variable >= 0 && variable <= 126 &&
        acceptChars.Has(static_cast<char>(variable))) {
      WriteQuestion(question, static_cast<char>(variable));
    } else {
      WriteQuestion(question, variable);
    }
    // Blanks that are themselves acceptable answers are not skipped, or they could never be
    // chosen.
    reader_.SkipAnswerChars(console::kBlankSet - acceptChars);
    // An empty answer still goes through the check below, so a default that fails it is asked for
    // again.
    if (reader_.AnswerAtEnd()) {
      reader_.SkipAnswerLine();
    } else if (acceptChars.Has(reader_.AnswerChar())) {
      bool more;
      char c = reader_.ReadAnswerChar(more);
      variable = more ? invalidCode : static_cast<uint8_t>(c);
    } else if (IsDigit(reader_.AnswerChar())) {
      ReadDecimal(variable);
      reader_.SkipAnswerChars(console::kBlankSet);
      // Digits that ReadDecimal left unread also count as left over: 32767 stops at 3276 with the
      // 7 unread and is refused.
      if (!reader_.AnswerAtEnd()) variable = invalidCode;
      reader_.SkipAnswerLine();
    } else {
      variable = invalidCode;
      reader_.SkipAnswerLine();
    }
    if (check(variable)) break;
    // Puts the default back for the next round, as the rejected answer has overwritten it.
    variable = old;
  }
  changesMade_ = changesMade_ || variable != old;
}

void Answers::ReadDecimal(int16_t& variable) {
  variable = 0;
  while (IsDigit(reader_.AnswerChar())) {
    // Keeps the product within 16 bits: the largest result is 3274 * 10 + 9 = 32749.
    if (variable >= 3275) break;
    variable =
        static_cast<int16_t>(variable * 10 + (reader_.AnswerChar() - '0'));
    reader_.NextAnswerChar();
  }
}

void Answers::AskChoice(std::string_view question, char& variable,
                        const console::CharSet& choices) {
  const char old = variable;
  for (;;) {
    WriteQuestion(question, variable);
    bool more;
    char c = reader_.ReadAnswerChar(more);
    if ((choices.Has(c) || c == console::kCarriageReturn) && !more) {
      if (c != console::kCarriageReturn) variable = c;
      break;
    }
    out_.WriteLine(
        "Please reply with one of the indicated choices (or Enter).");
  }
  changesMade_ = changesMade_ || variable != old;
}

void Answers::AskConfirm(std::string_view question, char& variable) {
  for (;;) {
    WriteQuestion(question, variable);
    bool more;
    char c = reader_.ReadAnswerChar(more);
    // Makes a longer answer such as "Yes" fail all the tests below, whatever its first letter.
    if (more) c = '?';
    if (c == 'Y' || c == 'y') {
      variable = 'Y';
      return;
    }
    if (c == 'N' || c == 'n') {
      variable = 'N';
      return;
    }
    if (c == console::kCarriageReturn) return;
    out_.WriteLine("Please answer 'Y' (for YES) or 'N' (for NO).");
  }
}

void Answers::AskYesNo(std::string_view question, char& variable) {
  const char old = variable;
  AskConfirm(question, variable);
  changesMade_ = changesMade_ || variable != old;
}

bool Answers::CheckLineSpeed(int16_t value) {
  if (IsLineSpeed(value)) return true;
  console::TextFile& out = out_;
  out.WriteLine("Please type one of the following:");
  for (int16_t speed : kLineSpeeds) {
    out.Write(' ');
    out.WriteDecimal(speed);
  }
  out.WriteLineEnd();
  return false;
}

bool Answers::CheckPromptCode(int16_t value) {
  if (IsPromptCode(value)) return true;
  console::TextFile& out = out_;
  out.WriteLine(
      "Please type an alphabetic or (non-numeric) graphic character, or a "
      "(decimal)");
  out.Write("character code between ");
  out.WriteDecimal(kLowestPromptCode);
  out.Write(" and ");
  out.WriteDecimal(kHighestPromptCode);
  out.Write(".");
  out.WriteLineEnd();
  return false;
}

}  // namespace setup
