#ifndef SETUP_VALUE_LINES_H_
#define SETUP_VALUE_LINES_H_

#include <string>
#include <vector>

#include "console/text_file.h"
#include "setup/terminal_values.h"

namespace setup {

// The first sixteen lines of a specification file, one a value:
//   <value> <marker> <question text> CR LF
// The value is the number in decimal (lines 1 and 12), the character, or
// the file name (line 16); the marker is "*" for a fixed value (ask flag
// false) and ";" for an asked one; the question text is only a comment.

// Writes the sixteen value lines to file, which is open for writing. The
// status is tested before each part of a line; once it is not acceptable,
// nothing more is written.
void WriteValueLines(console::TextFile& file, const TerminalValues& values,
                     const AskFlags& askFlags);

// Reads the sixteen value lines from file, which is open for reading, into
// values and askFlags, and returns formatOk: false when a line holds a
// value that is not allowed (an unknown line speed, a prompt code above
// 127, a character that is not one of the line's choices) or the file ends
// before line 16 (a failed read, a line too long among them, counts as
// its end). Blanks and tabs may stand before the value and between
// the value and the marker; everything after the marker is ignored, and a
// line without a marker is asked. A bad value leaves its field as it was
// and its flag true; the lines read before it stay read. The file is left
// at the start of line 17.
//
// With problems, each thing that makes formatOk false is noted there, for a
// report on the file, and so is a number read without the characters that
// follow it (kCut, which does not make formatOk false); the values, flags
// and formatOk read are the same with or without.
struct ValueProblem {
  enum class Kind {
    kNotAllowed,  // the value is not one the line takes
    kEnded,       // the file ends before the value
    kNoLineEnd,   // the file ends right after the value, without a line end
    kReadFailed,  // the file cannot be read (status)
    kCut,  // a number taken as its first digits: "96000" or "9600x" as 9600
  };
  Kind kind;
  int valueLine;  // which value, 1..16
  int fileLine;   // where in the file (TextFile::line; for status 15 where
                  // the line too long began)
  // kNotAllowed and kCut: the value as written (a number line: up to the
  // first blank, tab, marker or line end, at most kQuotedLength characters
  // and "..." when there are more; a character line: the character), empty
  // when there is none.
  std::string value;
  console::FileStatus status = console::kNoError;  // kReadFailed
  int number = 0;                                  // kCut: the value read
  friend bool operator==(const ValueProblem&, const ValueProblem&) = default;
};
inline constexpr int kQuotedLength = 20;
// Only the first kEnded, kNoLineEnd or kReadFailed is noted: every value
// after it is missing too.
bool ReadValues(console::TextFile& file, TerminalValues& values,
                AskFlags& askFlags,
                std::vector<ValueProblem>* problems = nullptr);

}  // namespace setup

#endif  // SETUP_VALUE_LINES_H_
