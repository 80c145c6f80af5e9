#include "setup/testing/reference_loader.h"

#include <algorithm>
#include <array>

#include "console/integer_read.h"
#include "setup/answers.h"

namespace setup::testing {
namespace {

constexpr char kCr = 0x0D;
constexpr char kLf = 0x0A;

// Reads a text file. A 1Ah ends the data, a carriage return ends a line,
// and a line feed after it is passed over. Once the status is not 0,
// nothing moves, and the two tests repeat their last answers.
class Text {
 public:
  explicit Text(const std::string& file)
      : data_(file.substr(0, file.find('\x1A'))) {}

  bool failed() const { return failed_; }
  bool AtEndOfFile() {
    if (failed_) return lastEof_;
    return lastEof_ = pos_ >= data_.size();
  }
  bool AtEndOfLine() {
    if (failed_) return lastEoln_;
    return lastEoln_ = pos_ >= data_.size() || data_[pos_] == kCr;
  }
  char CurrentChar() {
    if (failed_ || pos_ >= data_.size() || data_[pos_] == kCr) return ' ';
    return data_[pos_];
  }
  char ReadChar() {
    if (failed_ || pos_ >= data_.size()) return ' ';
    const char c = data_[pos_++];
    if (c != kCr) return c;
    if (pos_ < data_.size() && data_[pos_] == kLf) ++pos_;
    return ' ';
  }
  void SkipLine() {
    if (failed_) return;
    while (pos_ < data_.size()) {
      if (data_[pos_++] == kCr) {
        if (pos_ < data_.size() && data_[pos_] == kLf) ++pos_;
        return;
      }
    }
  }
  bool ReadInteger(int16_t& value) {
    if (failed_) return false;
    while (pos_ < data_.size() && (data_[pos_] == ' ' || data_[pos_] == '\t')) {
      ++pos_;
    }
    std::string run;
    while (static_cast<int>(run.size()) < console::kIntegerReadLimit &&
           pos_ < data_.size() && console::kIntegerChars.Has(data_[pos_])) {
      run.push_back(data_[pos_++]);
    }
    int16_t converted;
    if (!console::ConvertInteger(run, converted)) {
      failed_ = true;
      return false;
    }
    value = converted;
    return true;
  }

 private:
  const std::string data_;
  size_t pos_ = 0;
  bool failed_ = false;
  bool lastEof_ = true;
  bool lastEoln_ = true;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

class ValueReader {
 public:
  explicit ValueReader(Text& file) : file_(file) {}
  bool formatOk() const { return formatOk_; }

  bool ReadNumber(int line, int16_t& field) {
    int16_t value = invalidCode;
    bool flag = true;
    if (SkipBlanks() && IsDigit(file_.CurrentChar())) {
      value = 0;
      while (IsDigit(file_.CurrentChar()) && value <= 3274) {
        value = static_cast<int16_t>(value * 10 + (file_.ReadChar() - '0'));
      }
      flag = ReadMarker();
    }
    const bool valid = line == kLineSpeedLine
                           ? std::find(kLineSpeeds.begin(), kLineSpeeds.end(),
                                       value) != kLineSpeeds.end()
                           : value >= 0 && value <= 127;
    if (valid) {
      field = value;
    } else {
      formatOk_ = false;
      flag = true;
    }
    EndLine();
    return flag;
  }
  bool ReadYesNo(char& field) {
    return ReadCharacter(field, [](char c) -> char {
      if (c == 'Y' || c == 'y') return 'Y';
      if (c == 'N' || c == 'n') return 'N';
      return 0;
    });
  }
  bool ReadChoice(char& field, char last) {
    return ReadCharacter(field, [last](char c) -> char {
      return c >= '1' && c <= last ? c : 0;
    });
  }
  bool ReadFileName(std::string& field) {
    std::string name;
    bool flag = true;
    if (SkipBlanks()) {
      while (static_cast<int>(name.size()) < kFileNameLength &&
             !IsBlank(file_.CurrentChar()) && !file_.AtEndOfLine() &&
             !file_.AtEndOfFile()) {
        name.push_back(file_.ReadChar());
      }
      flag = ReadMarker();
    }
    field = name.empty() ? "NUL" : name;
    EndLine();
    return flag;
  }

 private:
  bool SkipBlanks() {
    for (;;) {
      if (file_.failed() || file_.AtEndOfFile()) {
        formatOk_ = false;
        return false;
      }
      if (file_.AtEndOfLine() || !IsBlank(file_.CurrentChar())) return true;
      file_.ReadChar();
    }
  }
  bool ReadMarker() {
    if (!SkipBlanks()) return true;
    return file_.CurrentChar() != '*';
  }
  void EndLine() {
    if (!file_.AtEndOfFile()) file_.SkipLine();
  }
  template <typename Stored>
  bool ReadCharacter(char& field, Stored stored) {
    bool flag = true;
    if (SkipBlanks()) {
      const char c = file_.ReadChar();
      flag = ReadMarker();
      if (const char value = stored(c); value != 0) {
        field = value;
      } else {
        formatOk_ = false;
        flag = true;
      }
    }
    EndLine();
    return flag;
  }

  Text& file_;
  bool formatOk_ = true;
};

constexpr int16_t kNothingYet = 0xFD;
constexpr int16_t kEndOfLine = 0xFE;
constexpr int16_t kEndOfFile = 0xFF;
constexpr int kReadLimit = 511;

int16_t NextToken(Text& file, bool& endOfData) {
  endOfData = false;
  int16_t result = kNothingYet;
  while (result == kNothingYet) {
    if (file.failed()) return kEndOfFile;
    if (file.AtEndOfFile()) {
      endOfData = true;
      return kEndOfFile;
    }
    if (file.AtEndOfLine()) {
      file.SkipLine();
      return kEndOfLine;
    }
    const char c = file.CurrentChar();
    if (IsBlank(c)) {
      file.ReadChar();
    } else if (IsDigit(c)) {
      if (!file.ReadInteger(result)) return kEndOfFile;
    } else {
      file.SkipLine();
      return kEndOfLine;
    }
  }
  return result;
}

void ReadKeySection(Text& file, ReferenceLoad& load) {
  for (int i = 18; i < 20; ++i) {
    if (!file.AtEndOfFile()) file.SkipLine();
  }
  std::array<uint8_t, 513> table;  // Positions 1..512.
  table.fill(0xFF);
  int count = 0;
  int16_t previous = kEndOfLine;
  bool ended = false;
  while (count < kReadLimit && !ended) {
    bool endOfData;
    const auto t = static_cast<int16_t>(NextToken(file, endOfData) & 0xFF);
    if (t == kNothingYet) continue;
    if (endOfData && previous != kEndOfLine) {
      table[++count] = 0xFE;
      table[++count] = 0xFF;
      ended = true;
      break;
    }
    if (!(t == kEndOfLine && previous == kEndOfLine)) {
      table[++count] = static_cast<uint8_t>(t);
    }
    ended = t == kEndOfFile;
    previous = t;
  }
  if (!ended) {
    load.tableFull = true;
    if (table[kReadLimit - 1] == 0xFE) {
      table[kReadLimit] = 0xFF;
    } else {
      table[kReadLimit] = 0xFE;
      table[kReadLimit + 1] = 0xFF;
    }
  }
  for (int p = 1; p <= 512; ++p) {
    load.table.push_back(table[p]);
    if (table[p] == 0xFF) break;
  }
}

}  // namespace

ReferenceLoad LoadAsBefore(const std::string& file, TerminalValues& values,
                           AskFlags& askFlags) {
  Text text(file);
  ValueReader r(text);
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
  ReferenceLoad load;
  load.formatOk = r.formatOk();
  ReadKeySection(text, load);
  return load;
}

}  // namespace setup::testing
