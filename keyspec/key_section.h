#ifndef KEYSPEC_KEY_SECTION_H_
#define KEYSPEC_KEY_SECTION_H_

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/text_file.h"
#include "keyspec/definition_table.h"
#include "keyspec/key_names.h"

namespace keyspec {

// The key section of a specification file. It holds 20 - n empty lines, one
// line of decimal numbers for each definition of the table (the key code,
// then its codes, each right-aligned in a field of 2 and followed by a
// blank), and then a description line for each defined key, which a reader
// skips.
class KeySection {
 public:
  // The values that ReadDefinitionToken returns besides numbers.
  static constexpr int16_t kNothingYet = 0xFD;
  static constexpr int16_t kEndOfLine = 0xFE;
  static constexpr int16_t kEndOfFile = 0xFF;
  // The number of bytes that a section read from a file may fill.
  static constexpr int kReadLimit = 511;

  KeySection(console::Console& con, KeyNames& names, KeyDefinitionTable& table)
      : con_(con), names_(names), table_(table) {}

  // Writes the section on file, which is open for writing. Tests the status
  // of the file before each line and each number, and stops at the first
  // status that is not acceptable. The description lines are written under
  // checkWrites. Every line end goes through EndLine, so it counts in
  // linesWritten.
  void WriteKeySection(console::TextFile& file, int16_t n);

  // Skips 20 - n lines of file, which is open for reading, then replaces the
  // content of the table with the definitions read up to the end of the
  // file. Creates the table on the first call. Empty lines never make empty
  // definitions. In a definition line, 253 is skipped, 254 ends the
  // definition, and 255 ends the section and leaves its definition without
  // FEh; every number with the same low byte (509, 510, 511, ...) acts in
  // the same way. A last line without a line end is ended as if it had one.
  // A section of more than 511 bytes is cut there, and the console gets
  // "Definition table full." and its bell. When the file fails while it is
  // read (a number that does not convert leaves status 14, and a line that
  // is too long leaves status 15), the section ends there, and the
  // definitions read so far are kept. With forReport, the reading goes on
  // past a full table, only to learn whether the full table lost
  // definitions (ReadNotes::fullDrops); the table is the same either way.
  void ReadKeySection(console::TextFile& file, int16_t n,
                      bool forReport = false);

  // Something that the last ReadKeySection met, for a report on the file it
  // read. Lines are counted as TextFile::line counts them, and 0 means none.
  struct Change {
    enum class Kind {
      kSkipped,      // A number stored as FDh (253, 509, ...) is left out.
      kSplit,        // A number stored as FEh ends the definition there.
      kEndsSection,  // A number stored as FFh: nothing after it is read.
      kLowByte,      // A number above 255 is stored as its low byte.
      kStopped,      // Text after a number ends the definition and the line.
    };
    Kind kind;
    int line;
    std::string text;  // The number or the text as written.
    int stored = 0;    // The byte that a number is stored as.
    friend bool operator==(const Change&, const Change&) = default;
  };
  // At most this many changes are noted; changesLeftOut counts the others.
  static constexpr int kNotedChanges = 100;
  struct ReadNotes {
    int fullAt = 0;  // The line where the table became full.
    // Whether the full table lost definitions or codes. This is true unless
    // a read for a report found that only the end of the section followed.
    bool fullDrops = false;
    int failedAt = 0;  // The line where the file failed.
    // The status of the file when it failed.
    console::FileStatus status = console::kNoError;
    // For status 14, the characters that the number took.
    std::string number;
    std::vector<Change> changes;  // In the order of the file.
    int changesLeftOut = 0;
    // The line that each definition of the table was read from, keyed by the
    // position of its key byte. A definition cut off by a full table is
    // included.
    std::vector<std::pair<int, int>> definitions;  // (position, line)
  };
  const ReadNotes& lastRead() const { return notes_; }

  // Returns the next token of file. This is a number 0..32767 other than
  // 253; or kEndOfLine, for the end of a line or for a character that is
  // neither a digit nor a blank or tab (its line is then skipped); or
  // kEndOfFile, for the end of the data or a failed read (any status other
  // than 0 on the file).
  static int16_t ReadDefinitionToken(console::TextFile& file);

 private:
  // One step of the reading: a number (253 included), a line end, or the
  // end.
  struct Token {
    enum class Kind {
      kNumber,
      kLineEnd,  // The end of a line.
      kStopped,  // Another character, whose line has been skipped.
      kEnd,      // The end of the data.
      kFailed,   // The status of the file is not 0.
    };
    Kind kind;
    int16_t value;  // The number; kEndOfLine or kEndOfFile for the others.
    int line;       // The line where the token began.
    // For kNumber, the number as written. For kStopped with words, the
    // character and the text after it, up to a blank, a tab or a control
    // character (at most 20 characters in all).
    std::string text;
  };
  static Token NextToken(console::TextFile& file, bool words);
  void ReadDefinitions(console::TextFile& file, bool forReport);
  void Note(const Change& change);
  // Returns whether a definition follows in the rest of the section. This
  // is asked after the table became full and the last byte read ended a
  // definition.
  static bool DefinitionFollows(console::TextFile& file);

  ReadNotes notes_;

  console::Console& con_;
  KeyNames& names_;
  KeyDefinitionTable& table_;
};

}  // namespace keyspec

#endif  // KEYSPEC_KEY_SECTION_H_
