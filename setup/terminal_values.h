#ifndef SETUP_TERMINAL_VALUES_H_
#define SETUP_TERMINAL_VALUES_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace setup {

inline constexpr int kValueCount = 16;
inline constexpr int kFileNameLength = 40;  // The longest saveFileName.

// The line numbers of the values (1-based, as in the file); askFlags and
// the table of value lines are indexed by line - 1.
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

// These return the defaults, taken from the table of value lines below.
int16_t DefaultNumber(int line);
char DefaultCharacter(int line);
std::string DefaultName();

// The sixteen values of a specification, in the order of the lines of a
// specification file. Yes/no values hold "Y" or "N" (upper case); numbered
// choices hold their digit character. Each member starts at its default.
struct TerminalValues {
  int16_t lineSpeed = DefaultNumber(kLineSpeedLine);
  char blockMode = DefaultCharacter(kBlockModeLine);
  char halfDuplex = DefaultCharacter(kHalfDuplexLine);
  char parity = DefaultCharacter(kParityLine);
  char stopBits = DefaultCharacter(kStopBitsLine);
  char autoNewLine = DefaultCharacter(kAutoNewLineLine);
  char autoLineFeed = DefaultCharacter(kAutoLineFeedLine);
  char carriageReturn = DefaultCharacter(kCarriageReturnLine);
  char nullSuppress = DefaultCharacter(kNullSuppressLine);
  char endOfMessage = DefaultCharacter(kEndOfMessageLine);
  char scrolling = DefaultCharacter(kScrollingLine);
  int16_t promptChar = DefaultNumber(kPromptCharLine);
  char xonXoff = DefaultCharacter(kXonXoffLine);
  char changeEntries = DefaultCharacter(kChangeEntriesLine);
  char modifyKeys = DefaultCharacter(kModifyKeysLine);
  std::string saveFileName = DefaultName();

  friend bool operator==(const TerminalValues&,
                         const TerminalValues&) = default;
};

// How the value of a line is written, read, asked and checked.
enum class ValueKind {
  kLineSpeed,   // A number, one of kLineSpeeds (setup/answers.h).
  kPromptCode,  // A number, a character code kLowestPromptCode..Highest.
  kYesNo,       // "Y" or "N"; y and n are taken for them.
  kChoice,      // One digit of the choices of the line.
  kFileName,    // 1..kFileNameLength characters without a blank or tab.
};

// When the questionnaire asks for a value whose ask flag is true.
enum class Asked {
  kAlways,           // In every pass.
  kInBlockMode,      // Only when blockMode is "Y"; kept otherwise.
  kInCharacterMode,  // Only when blockMode is "N"; kept otherwise.
  kYInBlockMode,     // In character mode; block mode sets "Y" without asking.
  kByTheFlow,  // By the edit flow after the pass, or by the save dialogue.
};

// A "Y"/"N" value that has not been answered yet. The questionnaire gives
// it the answer to Block Mode before it asks for it.
inline constexpr char kNotAnswered = 'X';

// The member of TerminalValues that holds a value: number for the two
// number kinds, character for kYesNo and kChoice, text for kFileName.
struct ValueField {
  constexpr ValueField(int16_t TerminalValues::*n) : number(n) {}
  constexpr ValueField(char TerminalValues::*c) : character(c) {}
  constexpr ValueField(std::string TerminalValues::*t) : text(t) {}
  int16_t TerminalValues::*number = nullptr;
  char TerminalValues::*character = nullptr;
  std::string TerminalValues::*text = nullptr;
};

// One value line: everything that the loader, the writer, the
// questionnaire, --check and the command line know about a value.
struct ValueLine {
  int line;                   // The line in the file, 1..16.
  std::string_view name;      // For scripts: line_speed, block_mode, ...
  std::string_view question;  // As asked, and as written after the marker.
  ValueKind kind;
  std::string_view choices;       // For kYesNo and kChoice, the values taken.
  std::string_view defaultValue;  // As the file writes it.
  Asked asked;
  ValueField field;
};

inline constexpr std::array<ValueLine, kValueCount> kValueLines = {{
    {kLineSpeedLine, "line_speed", "Line Speed (Baud Rate) to be used?",
     ValueKind::kLineSpeed, "", "300", Asked::kAlways,
     &TerminalValues::lineSpeed},
    {kBlockModeLine, "block_mode", "Block Mode? (Y=Block N=Character)",
     ValueKind::kYesNo, "YN", "N", Asked::kAlways, &TerminalValues::blockMode},
    {kHalfDuplexLine, "half_duplex",
     "Half-Duplex? (Y=Half-Duplex N=Full-Duplex)", ValueKind::kYesNo, "YN", "Y",
     Asked::kYInBlockMode, &TerminalValues::halfDuplex},
    {kParityLine, "parity", "Parity? (1=Odd 2=Even 3=Mark 4=Space)",
     ValueKind::kChoice, "1234", "2", Asked::kAlways, &TerminalValues::parity},
    {kStopBitsLine, "stop_bits", "Stop Bits? (1 or 2)", ValueKind::kChoice,
     "12", "1", Asked::kAlways, &TerminalValues::stopBits},
    {kAutoNewLineLine, "auto_new_line", "Automatic New Line? (Y=Yes N=No)",
     ValueKind::kYesNo, "YN", "Y", Asked::kYInBlockMode,
     &TerminalValues::autoNewLine},
    {kAutoLineFeedLine, "auto_line_feed", "Automatic Line Feed? (Y=Yes N=No)",
     ValueKind::kYesNo, "YN", "X", Asked::kAlways,
     &TerminalValues::autoLineFeed},
    {kCarriageReturnLine, "carriage_return", "Carriage Return? (Y=CR N=CR-LF)",
     ValueKind::kYesNo, "YN", "Y", Asked::kAlways,
     &TerminalValues::carriageReturn},
    {kNullSuppressLine, "null_suppress", "Null Suppress? (Y=Yes N=No)",
     ValueKind::kYesNo, "YN", "Y", Asked::kInBlockMode,
     &TerminalValues::nullSuppress},
    {kEndOfMessageLine, "end_of_message",
     "Character Sent at End of Message? (1=ETX 2=CR 3=EOT 4=XOFF)",
     ValueKind::kChoice, "1234", "2", Asked::kAlways,
     &TerminalValues::endOfMessage},
    {kScrollingLine, "scrolling", "Scrolling? (Y=Yes N=No)", ValueKind::kYesNo,
     "YN", "Y", Asked::kAlways, &TerminalValues::scrolling},
    {kPromptCharLine, "prompt_char", "Prompt Character from Host? (0=none)",
     ValueKind::kPromptCode, "", "0", Asked::kInCharacterMode,
     &TerminalValues::promptChar},
    {kXonXoffLine, "xon_xoff", "START/STOP (XON/XOFF) enabled? (Y=Yes N=No)",
     ValueKind::kYesNo, "YN", "N", Asked::kInCharacterMode,
     &TerminalValues::xonXoff},
    {kChangeEntriesLine, "change_entries",
     "Would you like to change any of the above entries?", ValueKind::kYesNo,
     "YN", "N", Asked::kByTheFlow, &TerminalValues::changeEntries},
    {kModifyKeysLine, "modify_keys",
     "Do you wish to modify any key definitions? (Y=Yes N=No)",
     ValueKind::kYesNo, "YN", "N", Asked::kByTheFlow,
     &TerminalValues::modifyKeys},
    {kSaveFileNameLine, "save_file_name",
     "To save specification values enter filename", ValueKind::kFileName, "",
     "NUL", Asked::kByTheFlow, &TerminalValues::saveFileName},
}};

// Returns the row of a value line (1..16).
inline const ValueLine& ValueLineOf(int line) { return kValueLines[line - 1]; }

// Returns the question text of a value line (1..16), as asked and as
// written after the marker in the file.
inline std::string_view QuestionText(int line) {
  return ValueLineOf(line).question;
}

// Returns the value of row in values as the file writes it: a number in
// decimal, the character, or the file name.
std::string ValueText(const ValueLine& row, const TerminalValues& values);

// Returns the values that row takes, as reports list them: "1, 2, 3, 4",
// "0 to 127".
std::string AllowedValues(const ValueLine& row);

// One flag for each value. When the flag is true, the question is asked;
// when it is false, the value is fixed by a "*" marker in the file that it
// was loaded from.
class AskFlags {
 public:
  AskFlags() { flags_.fill(true); }
  bool operator[](int line) const { return flags_[line - 1]; }
  bool& operator[](int line) { return flags_[line - 1]; }
  friend bool operator==(const AskFlags&, const AskFlags&) = default;

 private:
  std::array<bool, kValueCount> flags_;
};

}  // namespace setup

#endif  // SETUP_TERMINAL_VALUES_H_
