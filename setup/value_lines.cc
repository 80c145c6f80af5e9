#include "setup/value_lines.h"

#include <string>

#include "setup/answers.h"

namespace setup {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads value lines one by one, each as its row of kValueLines says.
// formatOk becomes false at the first bad data and stays false. Every
// Read... method returns the ask flag of the line, or true when it met bad
// data.
class Reader {
 public:
  Reader(console::TextFile& file, std::vector<ValueProblem>* problems)
      : file_(file), problems_(problems) {}

  bool formatOk() const { return formatOk_; }

  // Reads the line of row into its field and returns the ask flag of the
  // line.
  bool Read(const ValueLine& row, TerminalValues& values) {
    valueLine_ = row.line;
    switch (row.kind) {
      case ValueKind::kLineSpeed:
      case ValueKind::kPromptCode:
        return ReadNumber(row.kind, values.*row.field.number);
      case ValueKind::kYesNo:
      case ValueKind::kChoice:
        return ReadCharacter(values.*row.field.character, row);
      case ValueKind::kFileName:
        break;
    }
    return ReadFileName(values.*row.field.text);
  }

 private:
  bool ReadNumber(ValueKind kind, int16_t& field) {
    int16_t value = invalidCode;
    bool flag = true;
    const bool found = SkipBlanksInFile();
    const int at = file_.line();
    // What the line holds, for a report: the digits taken and what follows
    // them up to the marker, or what stands there instead.
    std::string text;
    bool cut = false;
    if (found && IsDigit(file_.CurrentChar())) {
      value = 0;
      // Stops once another digit could overflow, so the largest number
      // taken is 3274 and one more digit.
      while (IsDigit(file_.CurrentChar()) && value <= 3274) {
        char digit = file_.ReadChar();
        text.push_back(digit);
        value = static_cast<int16_t>(value * 10 + (digit - '0'));
      }
      cut = !EndsValue();
      flag = ReadMarker();
    }
    if (found && problems_ != nullptr) {
      // Reading on past what the reader takes stays within the line, which
      // is skipped next in any case.
      TakeRestOfValue(text);
    }
    bool valid = kind == ValueKind::kLineSpeed ? IsLineSpeed(value)
                                               : IsPromptCode(value);
    if (valid) {
      field = value;
      if (cut)
        Note({ValueProblem::Kind::kCut, valueLine_, at, text, console::kNoError,
              value});
    } else {
      formatOk_ = false;
      flag = true;
      if (found) NotAllowed(at, text);
    }
    EndValueLine();
    return flag;
  }

  bool ReadFileName(std::string& field) {
    std::string name;
    bool flag = true;
    if (SkipBlanksInFile()) {
      while (static_cast<int>(name.size()) < kFileNameLength &&
             !IsBlank(file_.CurrentChar()) && !file_.AtEndOfLine() &&
             !file_.AtEndOfFile()) {
        name.push_back(file_.ReadChar());
      }
      flag = ReadMarker();
    }
    field = name.empty() ? "NUL" : name;
    EndValueLine();
    return flag;
  }

  // Passes blanks and tabs, never beyond the end of the line. Returns false
  // (and sets formatOk to false) when the file has ended. A failed read
  // counts as the end, since the file does not move after it and the loop
  // would never end.
  bool SkipBlanksInFile(ValueProblem::Kind ended = ValueProblem::Kind::kEnded) {
    for (;;) {
      if (file_.status() != console::kNoError || file_.AtEndOfFile()) {
        formatOk_ = false;
        Stopped(file_.status() != console::kNoError
                    ? ValueProblem::Kind::kReadFailed
                    : ended);
        return false;
      }
      if (file_.AtEndOfLine() || !IsBlank(file_.CurrentChar())) return true;
      file_.ReadChar();
    }
  }

  // Reads the marker and returns the ask flag, which is false exactly when
  // the marker is "*".
  bool ReadMarker() {
    if (!SkipBlanksInFile(ValueProblem::Kind::kNoLineEnd)) return true;
    return file_.CurrentChar() != '*';
  }

  void EndValueLine() {
    if (!file_.AtEndOfFile()) file_.SkipLine();
  }

  // A character line stores one of the choices of the row. On a yes/no
  // line, y and n stand for "Y" and "N".
  bool ReadCharacter(char& field, const ValueLine& row) {
    bool flag = true;
    if (SkipBlanksInFile()) {
      const int at = file_.line();
      // At the end of the line, this reads a blank and moves past the line
      // end.
      char c = file_.ReadChar();
      flag = ReadMarker();
      const char value = row.kind == ValueKind::kYesNo && c >= 'a' && c <= 'z'
                             ? static_cast<char>(c - 32)
                             : c;
      if (row.choices.find(value) != std::string_view::npos) {
        field = value;
      } else {
        formatOk_ = false;
        flag = true;
        NotAllowed(at, Written(c));
      }
    }
    EndValueLine();
    return flag;
  }

  // Returns true when the number read so far is followed by what may
  // follow a value: a blank or tab, a marker, or the end of the line.
  bool EndsValue() {
    if (file_.AtEndOfLine()) return true;
    const char c = file_.CurrentChar();
    return IsBlank(c) || c == '*' || c == ';';
  }

  // Appends the characters up to the end of the value (EndsValue) to text,
  // then keeps at most kQuotedLength of them, with "..." when there were
  // more.
  void TakeRestOfValue(std::string& text) {
    while (file_.status() == console::kNoError && !EndsValue() &&
           static_cast<int>(text.size()) <= kQuotedLength) {
      text.push_back(file_.ReadChar());
    }
    if (static_cast<int>(text.size()) > kQuotedLength) {
      text.resize(kQuotedLength);
      text += "...";
    }
  }

  // Returns c as written. After the blanks, only the end of a line reads as
  // a blank, so a blank means that nothing was written.
  static std::string Written(char c) {
    return c == ' ' ? std::string() : std::string(1, c);
  }

  void Note(const ValueProblem& problem) {
    if (problems_ != nullptr) problems_->push_back(problem);
  }

  void NotAllowed(int at, const std::string& text) {
    Note({ValueProblem::Kind::kNotAllowed, valueLine_, at, text});
  }

  void Stopped(ValueProblem::Kind kind) {
    if (problems_ == nullptr || stopped_) return;
    stopped_ = true;
    const console::FileStatus status = file_.status();
    Note({kind,
          valueLine_,
          status == console::kLineTooLong ? file_.lineStart() : file_.line(),
          {},
          status});
  }

  console::TextFile& file_;
  std::vector<ValueProblem>* problems_;
  bool formatOk_ = true;
  int valueLine_ = 0;     // The value being read, 1..16.
  bool stopped_ = false;  // The end of the file or a failure was noted.
};

}  // namespace

void WriteValueLines(console::TextFile& file, const TerminalValues& values,
                     const AskFlags& askFlags) {
  // Each part is written only while the status is acceptable.
  auto put = [&file](auto part) {
    if (console::FileStatusOk(file)) file.Write(part);
  };
  for (const ValueLine& row : kValueLines) {
    put(std::string_view(ValueText(row, values)));
    put(' ');
    put(askFlags[row.line] ? ';' : '*');
    put(' ');
    put(row.question);
    if (console::FileStatusOk(file)) file.WriteLineEnd();
  }
}

bool ReadValues(console::TextFile& file, TerminalValues& values,
                AskFlags& askFlags, std::vector<ValueProblem>* problems) {
  Reader r(file, problems);
  for (const ValueLine& row : kValueLines) {
    askFlags[row.line] = r.Read(row, values);
  }
  return r.formatOk();
}

}  // namespace setup
