#include "setup/answers.h"

namespace setup {
namespace {

constexpr char kCarriageReturn = '\r';

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void Answers::WriteQuestion(std::string_view question, char shown) {
  console::TextFile& out = con_.output();
  out.Write(question);
  out.Write(" [");
  out.Write(shown);
  out.Write("]: ");
}

void Answers::WriteQuestion(std::string_view question, int16_t shown) {
  console::TextFile& out = con_.output();
  out.Write(question);
  out.Write(" [");
  out.WriteDecimal(shown);
  out.Write("]: ");
}

void Answers::AskCode(std::string_view question, int16_t& variable,
                      const console::CharSet& acceptChars, const Check& check) {
  const int16_t old = variable;
  for (;;) {
    if (variable >= 0 && variable <= 126 &&
        acceptChars.Has(static_cast<char>(variable))) {
      WriteQuestion(question, static_cast<char>(variable));
    } else {
      WriteQuestion(question, variable);
    }
    con_.SkipAnswerChars(console::kBlankSet - acceptChars);
    if (con_.AnswerAtEnd()) {
      con_.SkipAnswerLine();
    } else if (acceptChars.Has(con_.AnswerChar())) {
      bool more;
      char c = con_.ReadAnswerChar(more);
      variable = more ? invalidCode : static_cast<uint8_t>(c);
    } else if (IsDigit(con_.AnswerChar())) {
      ReadDecimal(variable);
      con_.SkipAnswerChars(console::kBlankSet);
      if (!con_.AnswerAtEnd()) variable = invalidCode;
      con_.SkipAnswerLine();
    } else {
      variable = invalidCode;
      con_.SkipAnswerLine();
    }
    if (check(variable)) break;
    variable = old;
  }
  changesMade = changesMade || variable != old;
}

void Answers::ReadDecimal(int16_t& variable) {
  variable = 0;
  while (IsDigit(con_.AnswerChar())) {
    if (variable >= 3275) break;
    variable = static_cast<int16_t>(variable * 10 + (con_.AnswerChar() - '0'));
    con_.NextAnswerChar();
  }
}

void Answers::AskChoice(std::string_view question, char& variable,
                        const console::CharSet& choices) {
  const char old = variable;
  for (;;) {
    WriteQuestion(question, variable);
    bool more;
    char c = con_.ReadAnswerChar(more);
    if ((choices.Has(c) || c == kCarriageReturn) && !more) {
      if (c != kCarriageReturn) variable = c;
      break;
    }
    con_.output().WriteLine(
        "Please reply with one of the indicated choices (or Enter).");
  }
  changesMade = changesMade || variable != old;
}

void Answers::AskConfirm(std::string_view question, char& variable) {
  for (;;) {
    WriteQuestion(question, variable);
    bool more;
    char c = con_.ReadAnswerChar(more);
    if (more) c = '?';
    if (c == 'Y' || c == 'y') {
      variable = 'Y';
      return;
    }
    if (c == 'N' || c == 'n') {
      variable = 'N';
      return;
    }
    if (c == kCarriageReturn) return;
    con_.output().WriteLine("Please answer 'Y' (for YES) or 'N' (for NO).");
  }
}

void Answers::AskYesNo(std::string_view question, char& variable) {
  const char old = variable;
  AskConfirm(question, variable);
  changesMade = changesMade || variable != old;
}

bool Answers::CheckLineSpeed(int16_t value) {
  if (IsLineSpeed(value)) return true;
  console::TextFile& out = con_.output();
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
  console::TextFile& out = con_.output();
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
