#ifndef SETUP_VALUE_LINES_H_
#define SETUP_VALUE_LINES_H_

#include <string>
#include <vector>

#include "console/text_file.h"
#include "setup/terminal_values.h"

namespace setup {

// The first sixteen lines of a specification file hold one value each:
//   <value> <marker> <question text> CR LF
// The value is the number in decimal (lines 1 and 12), the character, or
// the file name (line 16). The marker is "*" for a fixed value (ask flag
// false) and ";" for a value that is asked. The question text is only a
// comment.

// Writes the sixteen value lines to file, which is open for writing. The
// status is tested before each part of a line; once it is not acceptable,
// nothing more is written.
void WriteValueLines(console::TextFile& file, const TerminalValues& values,
                     const AskFlags& askFlags);

// Reads the sixteen value lines from file, which is open for reading, into
// values and askFlags, and returns formatOk. formatOk is false when a line
// holds a value that is not allowed (an unknown line speed, a prompt code
// above 127, a character that is not one of the choices of the line), or
// when the file ends before line 16; a failed read, including a line that
// is too long, counts as the end. Blanks and tabs may stand before the
// value and between the value and the marker. Everything after the marker
// is ignored, and a line without a marker is asked. A bad value leaves its
// field as it was and its flag true; the lines read before it stay read.
// The file is left at the start of line 17.
//
// When problems is given, each thing that makes formatOk false is noted
// there, for a report on the file. So is a number read without the
// characters that follow it (kCut, which does not make formatOk false).
// The values, flags and formatOk are the same with or without problems.
struct ValueProblem {
  enum class Kind {
    kNotAllowed,  // The value is not one that the line takes.
    kEnded,       // The file ends before the value.
    kNoLineEnd,   // The file ends right after the value, without a line end.
    kReadFailed,  // The file cannot be read (see status).
    // A number taken as its first digits: "96000" or "9600x" as 9600.
    kCut,
  };
  Kind kind;
  int valueLine;  // Which value, 1..16.
  // Where in the file (TextFile::line). For status 15, where the line that
  // was too long began.
  int fileLine;
  // For kNotAllowed and kCut, the value as written, or empty when there is
  // none. On a number line, this is the text up to the first blank, tab,
  // marker or line end, at most kQuotedLength characters, with "..." when
  // there are more. On a character line, it is the character.
  std::string value;
  console::FileStatus status = console::kNoError;  // For kReadFailed.
  int number = 0;                                  // For kCut, the value read.
  friend bool operator==(const ValueProblem&, const ValueProblem&) = default;
};
inline constexpr int kQuotedLength = 20;
// Only the first kEnded, kNoLineEnd or kReadFailed is noted, since every
// value after it is missing too.
bool ReadValues(console::TextFile& file, TerminalValues& values,
                AskFlags& askFlags,
                std::vector<ValueProblem>* problems = nullptr);

}  // namespace setup

#endif  // SETUP_VALUE_LINES_H_
