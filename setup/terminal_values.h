#ifndef SETUP_TERMINAL_VALUES_H_
#define SETUP_TERMINAL_VALUES_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace setup {

// The sixteen values of a specification, in the order of the lines of a
// specification file. Yes/no values hold "Y" or "N" (upper case); numbered
// choices hold their digit character. Each member starts at its default.
struct TerminalValues {
  int16_t lineSpeed = 300;  // one of kLineSpeeds
  char blockMode = 'N';     // Y block mode, N character mode
  char halfDuplex = 'Y';    // Y half duplex, N full duplex
  char parity = '2';        // 1 odd, 2 even, 3 mark, 4 space
  char stopBits = '1';      // 1 or 2
  char autoNewLine = 'Y';
  char autoLineFeed = 'X';    // X: not answered yet (takes blockMode)
  char carriageReturn = 'Y';  // Y CR alone, N CR and LF
  char nullSuppress = 'Y';
  char endOfMessage = '2';  // 1 ETX, 2 CR, 3 EOT, 4 XOFF
  char scrolling = 'Y';
  int16_t promptChar = 0;  // a character code 0..127; 0: none
  char xonXoff = 'N';
  char changeEntries = 'N';          // the last answer to the change question
  char modifyKeys = 'N';             // the last answer to the key question
  std::string saveFileName = "NUL";  // 1..40 characters

  friend bool operator==(const TerminalValues&,
                         const TerminalValues&) = default;
};

inline constexpr int kValueCount = 16;
inline constexpr int kFileNameLength = 40;  // longest saveFileName

// The line numbers of the values (1-based, as in the file); askFlags and
// the question texts are indexed by line - 1.
enum LineNumber : int {
  kLineSpeedLine = 1,
  kBlockModeLine,
  kHalfDuplexLine,
  kParityLine,
  kStopBitsLine,
  kAutoNewLineLine,
  kAutoLineFeedLine,
  kCarriageReturnLine,
  kNullSuppressLine,
  kEndOfMessageLine,
  kScrollingLine,
  kPromptCharLine,
  kXonXoffLine,
  kChangeEntriesLine,
  kModifyKeysLine,
  kSaveFileNameLine,
};

// One flag per value: true, the question is asked; false, the value is
// fixed by a "*" marker in the file it was loaded from.
class AskFlags {
 public:
  AskFlags() { flags_.fill(true); }
  bool operator[](int line) const { return flags_[line - 1]; }
  bool& operator[](int line) { return flags_[line - 1]; }
  friend bool operator==(const AskFlags&, const AskFlags&) = default;

 private:
  std::array<bool, kValueCount> flags_;
};

// The question text of a value line (1..16), as asked and as written after
// the marker in the file.
std::string_view QuestionText(int line);

}  // namespace setup

#endif  // SETUP_TERMINAL_VALUES_H_
