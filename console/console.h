#ifndef CONSOLE_CONSOLE_H_
#define CONSOLE_CONSOLE_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/bios.h"
#include "console/char_set.h"
#include "console/text_file.h"
#include "pc/machine.h"

namespace console {

// Everything setup's logic uses to talk to the user, in one object per run:
// the BIOS services, the console output, the screen helpers, the console
// line reader with its answer line, file error reports and the guarded
// (counted, paged) output. Rows and columns count from 1 here. A fresh
// Console starts in the initial state (no answer line pending, linesLeft 21,
// everything else false or 0), so each run of the program makes its own and
// nothing is left over from an earlier run.
//
// Typical use:
//   console::Console con(machine);
//   con.output().WriteLine("Choose:");              // plain console text
//   bool more;
//   char c = con.ReadAnswerChar(more);               // one answer line
//   console::TextFile spec(machine);                 // a file channel
//   console::TrapFileErrors(spec, true);
//   spec.Assign(name);
//   spec.OpenForReading();
//   if (!con.ReportFileError(spec)) { ... ask again ... }
//   con.WriteText(spec, "text\r");                   // counted output
//
// Tests build one with console::testing::ConsoleRig
// (console/testing/console_rig.h): a headless machine with in-memory files
// behind a fault injector.
class Console {
 public:
  static constexpr int kLineCapacity = 79;  // characters typed on a line
  static constexpr char kCarriageReturn = '\r';

  explicit Console(pc::Machine& machine);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  pc::Machine& machine() { return bios_.machine(); }
  Bios& bios() { return bios_; }
  // The console output: a text stream on the screen, written through BIOS
  // teletype, with the same cursor as the BIOS services.
  TextFile& output() { return output_; }

  // --- Screen ---------------------------------------------------------------
  // Sets a video mode by the current one: 0->2 1->3 2->2 3->3 4->3 5->2 6->2
  // 7->7, and any mode above 7 is set again as it is; setting the mode clears
  // the screen and homes the cursor. The no-clear bit 7 of the current mode
  // is ignored.
  void ClearScreen();
  int16_t CursorRow();
  int16_t CursorColumn();
  void MoveCursor(int16_t row, int16_t column);

  // --- Console line reader ----------------------------------------------------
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
  std::string last_line() const;
  int16_t answer_position() const { return position_; }

  // --- File status ------------------------------------------------------------
  // True when FileStatusOk(file). Otherwise writes the message for the status
  // on the console output ("File not found ", "FILE ERROR ", ...), a line end
  // and an empty line, and returns false.
  bool ReportFileError(const TextFile& file);
  // The message for a status that is not acceptable.
  static std::string_view FileErrorMessage(FileStatus status);

  // --- Guarded output ---------------------------------------------------------
  // f is the console output or a disk channel.
  // The pager: only while listingToScreen and in column 1; counts linesLeft
  // down, and at 0 sets it to 18, writes a line end, drops keys typed ahead,
  // asks "Press Enter for more: ", waits for a line, blanks the prompt's row
  // and puts the cursor back on the row where the listing goes on.
  void PauseIfPageFull();
  // Nothing when checkWrites and the status of f is not acceptable; else the
  // pager, then n in decimal without padding.
  void WriteNumber(TextFile& f, int16_t n);
  // linesWritten + 1 (0 instead of 32767), then a line end on f.
  void EndLine(TextFile& f);
  // Nothing when checkWrites and the status of f is not acceptable; else the
  // pager, then c (a carriage return as EndLine).
  void WriteChar(TextFile& f, char c);
  void WriteText(TextFile& f, std::string_view s);
  // Only while listingToScreen: blanks on the console output while
  // CursorColumn < column (a column beyond the row's end stops at the wrap).
  void PadToColumn(int16_t column);

  // Output state, program-wide for one run.
  bool listingToScreen = false;  // the key listing is being written
  int16_t linesLeft = 21;        // lines before the pager's next pause
  bool checkWrites = false;      // WriteChar/WriteNumber check the status
  int16_t linesWritten = 0;      // line ends written through EndLine

 private:
  // Moves the cursor one cell left; from column 1 to column 80 of the row
  // above (nowhere from the top left corner).
  void StepCursorBack();

  Bios bios_;
  TextFile output_;
  // Positions 1..80 hold the typed characters and the closing carriage
  // return; position_ 0 means no line is pending.
  std::array<char, kLineCapacity + 2> line_{};
  int16_t position_ = 0;
};

}  // namespace console

#endif  // CONSOLE_CONSOLE_H_
