#ifndef CONSOLE_LINE_READER_H_
#define CONSOLE_LINE_READER_H_

#include <array>
#include <cstdint>
#include <string>

#include "console/bios.h"
#include "console/char_set.h"
#include "console/screen.h"
#include "console/text_file.h"

namespace console {

// The console line reader. All text that setup reads from the keyboard is
// read one line at a time into the answer line, and the reader echoes it on
// the console output itself. The program then takes characters from that
// line. Every access to the answer line (PeekAnswerChar and everything built
// on it) first reads a new line from the keyboard when none is pending.
// A new reader has no line pending.
class LineReader {
 public:
  static constexpr int kLineCapacity = 79;  // The most characters on a line.

  // Keys come from bios; the echo goes to echo (the console output) at the
  // cursor of screen.
  LineReader(Bios& bios, Screen& screen, TextFile& echo);
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Reads one line from the keyboard into the answer line and echoes it.
  // Characters 20h..7Eh are stored and echoed. Backspace and the left arrow
  // (keypad 4 too) take the last character back. Enter ends the line, and
  // every other key is ignored. The 80th key of a line ends it as Enter
  // would, and is neither stored nor echoed. Backspace in column 1 (after
  // the typed text has wrapped) steps back to column 80 of the row above.
  // The line end is echoed, and the position is set to 1.
  void ReadKeyboardLine();
  // Returns the character at the current position, or a carriage return at
  // the end of the line. Reads a line first when none is pending.
  char PeekAnswerChar();
  bool AnswerAtEnd();
  // Returns a blank at the end of the line, and PeekAnswerChar otherwise.
  char AnswerChar();
  // Moves one character on. At the end of the line, the line is used up
  // (the position becomes 0).
  void NextAnswerChar();
  // Throws the rest of the line away; no line is pending afterwards.
  void SkipAnswerLine();
  // Stores the rest of the line in text, keeping at most capacity - 1
  // characters, then calls SkipAnswerLine.
  void ReadAnswerLine(int16_t capacity, std::string& text);
  // Moves on while the current character is in chars (never past the end).
  void SkipAnswerChars(CharSet chars);
  // Returns the first character that is not a blank, or a carriage return on
  // an empty or blank line. Sets more to whether something other than blanks
  // follows that character. The line is used up afterwards.
  char ReadAnswerChar(bool& more);

  // For tests: the characters of the line read last (also after it is used
  // up), and the position. The position is 0 when no line is pending, and
  // otherwise the 1-based position of the current character.
  std::string lastLine() const;
  int16_t answerPosition() const { return position_; }

 private:
  // Moves the cursor one cell left, or from column 1 to column 80 of the row
  // above. The cursor does not move from the top left corner.
  void StepCursorBack();

  Bios& bios_;
  Screen& screen_;
  TextFile& echo_;
  // Positions 1..80 hold the typed characters and the closing carriage
  // return; position_ 0 means no line is pending.
  std::array<char, kLineCapacity + 2> line_{};
  int16_t position_ = 0;
};

}  // namespace console

#endif  // CONSOLE_LINE_READER_H_
