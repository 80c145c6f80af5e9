#include "setup/value_lines.h"

#include <algorithm>
#include <string>

#include "setup/answers.h"

namespace setup {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsLineSpeed(int16_t n) {
  return std::find(kLineSpeeds.begin(), kLineSpeeds.end(), n) !=
         kLineSpeeds.end();
}

// Reads value lines one by one; formatOk goes false at the first bad data
// and stays so. Every Read... returns the line's ask flag, and true when
// it met bad data.
class Reader {
 public:
  Reader(console::TextFile& file, std::vector<ValueProblem>* problems)
      : file_(file), problems_(problems) {}

  bool formatOk() const { return formatOk_; }

  bool ReadNumber(int line, int16_t& field) {
    ++valueLine_;
    int16_t value = invalidCode;
    bool flag = true;
    const bool found = SkipBlanksInFile();
    const int at = file_.line();
    // What the line holds, for a report: the digits taken and what
    // follows them up to the marker, or what stands there instead.
    std::string text;
    bool cut = false;
    if (found && IsDigit(file_.CurrentChar())) {
      value = 0;
      // Stops once another digit could overflow: 3274 and one more digit
      // is the largest number taken.
      while (IsDigit(file_.CurrentChar()) && value <= 3274) {
        char digit = file_.ReadChar();
        text.push_back(digit);
        value = static_cast<int16_t>(value * 10 + (digit - '0'));
      }
      cut = !EndsValue();
      flag = ReadMarker();
    }
    if (found && problems_ != nullptr) {
      // Past what the reader takes only within the line, which is skipped
      // next in any case.
      TakeRestOfValue(text);
    }
    bool valid = line == kLineSpeedLine ? IsLineSpeed(value)
                                        : value >= 0 && value <= 127;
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

  // A yes/no line: Y or y stores "Y", N or n stores "N".
  bool ReadYesNo(char& field) {
    return ReadCharacter(field, [](char c) -> char {
      if (c == 'Y' || c == 'y') return 'Y';
      if (c == 'N' || c == 'n') return 'N';
      return 0;
    });
  }

  // A choice line: one of the digits '1'..last.
  bool ReadChoice(char& field, char last) {
    return ReadCharacter(field, [last](char c) -> char {
      return c >= '1' && c <= last ? c : 0;
    });
  }

  bool ReadFileName(std::string& field) {
    ++valueLine_;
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

 private:
  // Passes blanks and tabs, never beyond the end of the line. False (and
  // formatOk false) when the file has ended. A failed read counts as the
  // end: the file does not move after it, so the loop would never end.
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

  // The ask flag: false exactly when the marker is "*".
  bool ReadMarker() {
    if (!SkipBlanksInFile(ValueProblem::Kind::kNoLineEnd)) return true;
    return file_.CurrentChar() != '*';
  }

  void EndValueLine() {
    if (!file_.AtEndOfFile()) file_.SkipLine();
  }

  // stored(c) is what the line stores for the character c, 0 when c is not
  // allowed there.
  template <typename Stored>
  bool ReadCharacter(char& field, Stored stored) {
    ++valueLine_;
    bool flag = true;
    if (SkipBlanksInFile()) {
      const int at = file_.line();
      // At the end of the line: a blank, and the reader moves past the
      // line end.
      char c = file_.ReadChar();
      flag = ReadMarker();
      if (char value = stored(c); value != 0) {
        field = value;
      } else {
        formatOk_ = false;
        flag = true;
        NotAllowed(at, ValueText(c));
      }
    }
    EndValueLine();
    return flag;
  }

  // True when the number read so far is followed by what may follow a
  // value: a blank or tab, a marker, or the end of the line.
  bool EndsValue() {
    if (file_.AtEndOfLine()) return true;
    const char c = file_.CurrentChar();
    return IsBlank(c) || c == '*' || c == ';';
  }

  // Appends the characters up to the value's end (EndsValue) to text, then
  // keeps at most kQuotedLength of them, with "..." when there were more.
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

  // After the blanks, only the end of a line reads as a blank.
  static std::string ValueText(char c) {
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
          status == console::kLineTooLong ? file_.line_start() : file_.line(),
          {},
          status});
  }

  console::TextFile& file_;
  std::vector<ValueProblem>* problems_;
  bool formatOk_ = true;
  int valueLine_ = 0;     // the value being read, 1..16
  bool stopped_ = false;  // the file's end or a failure has been noted
};

}  // namespace

void WriteValueLines(console::TextFile& file, const TerminalValues& values,
                     const AskFlags& askFlags) {
  int line = 0;
  // Each part goes out only while the status is acceptable.
  auto put = [&file](auto part) {
    if (console::FileStatusOk(file)) file.Write(part);
  };
  auto finish = [&](int n) {
    put(' ');
    put(askFlags[n] ? ';' : '*');
    put(' ');
    put(QuestionText(n));
    if (console::FileStatusOk(file)) file.WriteLineEnd();
  };
  auto number = [&](int16_t value) {
    put(std::string_view(std::to_string(value)));
    finish(++line);
  };
  auto character = [&](char value) {
    put(value);
    finish(++line);
  };
  number(values.lineSpeed);
  character(values.blockMode);
  character(values.halfDuplex);
  character(values.parity);
  character(values.stopBits);
  character(values.autoNewLine);
  character(values.autoLineFeed);
  character(values.carriageReturn);
  character(values.nullSuppress);
  character(values.endOfMessage);
  character(values.scrolling);
  number(values.promptChar);
  character(values.xonXoff);
  character(values.changeEntries);
  character(values.modifyKeys);
  put(std::string_view(values.saveFileName));
  finish(++line);
}

bool ReadValues(console::TextFile& file, TerminalValues& values,
                AskFlags& askFlags, std::vector<ValueProblem>* problems) {
  Reader r(file, problems);
  askFlags[kLineSpeedLine] = r.ReadNumber(kLineSpeedLine, values.lineSpeed);
  askFlags[kBlockModeLine] = r.ReadYesNo(values.blockMode);
  askFlags[kHalfDuplexLine] = r.ReadYesNo(values.halfDuplex);
  askFlags[kParityLine] = r.ReadChoice(values.parity, '4');
  askFlags[kStopBitsLine] = r.ReadChoice(values.stopBits, '2');
  askFlags[kAutoNewLineLine] = r.ReadYesNo(values.autoNewLine);
  askFlags[kAutoLineFeedLine] = r.ReadYesNo(values.autoLineFeed);
  askFlags[kCarriageReturnLine] = r.ReadYesNo(values.carriageReturn);
  askFlags[kNullSuppressLine] = r.ReadYesNo(values.nullSuppress);
  askFlags[kEndOfMessageLine] = r.ReadChoice(values.endOfMessage, '4');
  askFlags[kScrollingLine] = r.ReadYesNo(values.scrolling);
  askFlags[kPromptCharLine] = r.ReadNumber(kPromptCharLine, values.promptChar);
  askFlags[kXonXoffLine] = r.ReadYesNo(values.xonXoff);
  askFlags[kChangeEntriesLine] = r.ReadYesNo(values.changeEntries);
  askFlags[kModifyKeysLine] = r.ReadYesNo(values.modifyKeys);
  askFlags[kSaveFileNameLine] = r.ReadFileName(values.saveFileName);
  return r.formatOk();
}

}  // namespace setup
