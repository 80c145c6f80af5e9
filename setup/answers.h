#ifndef SETUP_ANSWERS_H_
#define SETUP_ANSWERS_H_

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "console/char_set.h"
#include "console/console.h"

namespace setup {

// The value that an unusable code answer becomes before the check sees it.
// Neither check accepts it.
inline constexpr int16_t invalidCode = 32767;

// The line speeds, in the order in which they are listed.
inline constexpr std::array<int16_t, 10> kLineSpeeds = {
    110, 150, 200, 300, 600, 1200, 1800, 2400, 4800, 9600};
// The codes that a prompt character may have; 0 means none.
inline constexpr int16_t kLowestPromptCode = 0;
inline constexpr int16_t kHighestPromptCode = 127;

// A prompt character may be typed as itself when it is a graphic character
// other than the space and the digits.
inline constexpr console::CharSet kPromptCodeChars =
    console::CharSet::Range(0x21, 0x2F) | console::CharSet::Range(0x3A, 0x7E);

constexpr bool IsLineSpeed(int16_t value) {
  for (int16_t speed : kLineSpeeds) {
    if (speed == value) return true;
  }
  return false;
}
constexpr bool IsPromptCode(int16_t value) {
  return value >= kLowestPromptCode && value <= kHighestPromptCode;
}

// The questions that setup asks about a value. Each one writes the question
// with the current value as its default in brackets:
//   "<question> [<default>]: "
// and reads one answer line through the console line reader. It repeats the
// question (after a message) until the answer is acceptable, and stores the
// result in the variable. An empty or blank line keeps the default. An
// unacceptable answer never changes the variable.
//
// The prompts own the modified flag of the program, changesMade: AskCode,
// AskChoice and AskYesNo set it when the stored value differs from the one
// before; they never clear it. AskConfirm leaves it alone. The rest of setup
// clears it when it resets to the defaults (ClearChanges), and the key
// definition editor notes every added or deleted definition (NoteChange).
class Answers {
 public:
  // A check of a code answer. It returns true when the answer is acceptable;
  // otherwise it writes its message and returns false.
  using Check = std::function<bool(int16_t)>;

  explicit Answers(console::Console& con)
      : reader_(con.reader()), out_(con.output()) {}
  Answers(const Answers&) = delete;
  Answers& operator=(const Answers&) = delete;

  // Asks for a code or a number. A single character of acceptChars stands
  // for its own code; otherwise a decimal number is read (ReadDecimal).
  // Anything else, or something left over on the line, becomes invalidCode.
  // The default is shown as its character when it is 0..126 and in
  // acceptChars, and in decimal otherwise.
  void AskCode(std::string_view question, int16_t& variable,
               const console::CharSet& acceptChars, const Check& check);
  // Asks for one character of choices, or Enter. For any other answer,
  // writes "Please reply with one of the indicated choices (or Enter)." and
  // asks the question again.
  void AskChoice(std::string_view question, char& variable,
                 const console::CharSet& choices);
  // Asks for yes or no: Y or y stores "Y", N or n stores "N", and Enter keeps
  // the value. For anything else (a longer word too), writes
  // "Please answer 'Y' (for YES) or 'N' (for NO)." and asks the question
  // again.
  void AskConfirm(std::string_view question, char& variable);
  // Does what AskConfirm does, and also updates changesMade.
  void AskYesNo(std::string_view question, char& variable);

  // Reads the decimal number at the current position of the answer line. It
  // stops before a digit once the value is 3275 or more and leaves that
  // digit unread, so at most 3274 and one more digit are read.
  void ReadDecimal(int16_t& variable);

  // Returns true for one of kLineSpeeds. Otherwise writes
  // "Please type one of the following:" and the list, and returns false.
  bool CheckLineSpeed(int16_t value);
  // Returns true for a prompt code (0..127). Otherwise writes its two-line
  // message and returns false.
  bool CheckPromptCode(int16_t value);

  // The modified flag: true once a value or a key definition has changed
  // since the last ClearChanges.
  bool changesMade() const { return changesMade_; }
  // Notes that a key definition was added or deleted.
  void NoteChange() { changesMade_ = true; }
  // Notes that the values are back at their defaults.
  void ClearChanges() { changesMade_ = false; }

 private:
  // Writes the question, " [", the default and "]: ".
  void WriteQuestion(std::string_view question, char shown);
  void WriteQuestion(std::string_view question, int16_t shown);

  console::LineReader& reader_;
  console::TextFile& out_;
  bool changesMade_ = false;
};

}  // namespace setup

#endif  // SETUP_ANSWERS_H_
