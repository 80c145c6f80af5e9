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

// The console line reader: all of setup's keyboard text input is read one
// line at a time into the answer line, with the reader's own echo on the
// console output, and the program then takes characters from that line.
// Every access to the answer line (PeekAnswerChar and everything built on
// it) reads a new line from the keyboard first when none is pending.
// A fresh reader has no line pending.
class LineReader {
 public:
  static constexpr int kLineCapacity = 79;  // characters typed on a line

  // Keys come from bios; the echo goes to echo (the console output) at the
  // cursor of screen.
  LineReader(Bios& bios, Screen& screen, TextFile& echo);
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Reads one line from the keyboard into the answer line, with its own
  // echo: characters 20h..7Eh are stored and echoed, backspace and the left
  // arrow (keypad 4 too) take the last one back, Enter ends the line, every
  // other key is ignored; the 80th key of a line ends it as Enter would, and
  // is neither stored nor echoed. Backspace in column 1 (the typed text has
  // wrapped) steps back to column 80 of the row above. The line end is
  // echoed; position := 1.
  void ReadKeyboardLine();
  // The character at the current position (carriage return at the line's
  // end); reads a line first when none is pending.
  char PeekAnswerChar();
  bool AnswerAtEnd();
  // A blank at the end of the line, otherwise PeekAnswerChar.
  char AnswerChar();
  // One character on; at the line's end the line is used up (position 0).
  void NextAnswerChar();
  // Throws the rest of the line away; no line is pending afterwards.
  void SkipAnswerLine();
  // The rest of the line, at most capacity - 1 characters kept, then
  // SkipAnswerLine.
  void ReadAnswerLine(int16_t capacity, std::string& text);
  // Moves on while the current character is in chars (never past the end).
  void SkipAnswerChars(CharSet chars);
  // The first non-blank character (carriage return on an empty or blank
  // line); more := something other than blanks follows it; the line is used
  // up afterwards.
  char ReadAnswerChar(bool& more);

  // For tests: the characters of the line read last (also once it is used
  // up) and the position (0: no line pending, else the 1-based position of
  // the current character).
  std::string lastLine() const;
  int16_t answerPosition() const { return position_; }

 private:
  // Moves the cursor one cell left; from column 1 to column 80 of the row
  // above (nowhere from the top left corner).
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
