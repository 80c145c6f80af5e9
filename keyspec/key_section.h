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

// The key section of a specification file: 20 - n empty lines, one line of
// decimal numbers for each definition of the table (the key code, then its
// codes, each right-aligned in a field of 2 and followed by a blank), then a
// description line for each defined key, which a reader skips.
class KeySection {
 public:
  // What ReadDefinitionToken gives besides numbers.
  static constexpr int16_t kNothingYet = 0xFD;
  static constexpr int16_t kEndOfLine = 0xFE;
  static constexpr int16_t kEndOfFile = 0xFF;
  // How many bytes a read section may fill.
  static constexpr int kReadLimit = 511;

  KeySection(console::Console& con, KeyNames& names, KeyDefinitionTable& table)
      : con_(con), names_(names), table_(table) {}

  // Writes the section on file (open for writing). Tests the file's status
  // before each line and each number and stops at the first that is not
  // acceptable; the description lines are written under checkWrites. Every
  // line end goes through EndLine, so it counts in linesWritten.
  void WriteKeySection(console::TextFile& file, int16_t n);

  // Skips 20 - n lines of file (open for reading), then replaces the table's
  // content with the definitions read to the end of the file. Creates the
  // table on the first call. Empty lines never make empty definitions;
  // 253 in a definition line is skipped, 254 ends the definition, 255 ends
  // the section (its definition left without FEh), and so does every number
  // with the same low byte (509, 510, 511, ...); a last line without a
  // line end is ended as if it had one. A section of more than 511 bytes is
  // cut there, with "Definition table full." and its bell on the console. A
  // file that fails while being read (a number that does not convert
  // leaves status 14, a line too long status 15) ends the section there,
  // the definitions read so far kept. forReport reads on past a full table,
  // only to learn whether that lost definitions (ReadNotes::fullDrops); the
  // table is the same either way.
  void ReadKeySection(console::TextFile& file, int16_t n,
                      bool forReport = false);

  // What the last ReadKeySection met, for a report on the file it read
  // (lines as TextFile::line counts them; 0 for none).
  struct Change {
    enum class Kind {
      kSkipped,      // a number stored as FDh (253, 509, ...): left out
      kSplit,        // a number stored as FEh: ends the definition there
      kEndsSection,  // a number stored as FFh: nothing after it is read
      kLowByte,      // a number above 255 stored as its low byte
      kStopped,      // text after a number: ends the definition and the line
    };
    Kind kind;
    int line;
    std::string text;  // the number or the text as written
    int stored = 0;    // the byte a number is stored as
    friend bool operator==(const Change&, const Change&) = default;
  };
  // At most this many changes are noted; changesLeftOut counts the others.
  static constexpr int kNotedChanges = 100;
  struct ReadNotes {
    int fullAt = 0;  // the line where the table became full
    // whether the full table lost definitions or codes (true unless a
    // read for a report found that only the end followed)
    bool fullDrops = false;
    int failedAt = 0;  // the line where the file failed
    console::FileStatus status = console::kNoError;  // its status then
    std::string number;           // status 14: the characters the number took
    std::vector<Change> changes;  // in the order of the file
    int changesLeftOut = 0;
    // The line each definition of the table was read from, by the
    // position of its key byte (a definition cut off by a full table
    // included).
    std::vector<std::pair<int, int>> definitions;  // (position, line)
  };
  const ReadNotes& lastRead() const { return notes_; }

  // The next token of file: a number 0..32767 other than 253, kEndOfLine
  // (the end of a line, or a character that is neither a digit nor a blank
  // or tab, whose line is then skipped), or kEndOfFile (the end of the
  // data, or a failed read: any status other than 0 on the file).
  static int16_t ReadDefinitionToken(console::TextFile& file);

 private:
  // One step of the reading: a number (253 too), a line end, or the end.
  struct Token {
    enum class Kind {
      kNumber,
      kLineEnd,  // the end of a line
      kStopped,  // another character, whose line has been skipped
      kEnd,      // the end of the data
      kFailed,   // the file's status is not 0
    };
    Kind kind;
    int16_t value;     // the number; kEndOfLine or kEndOfFile for the others
    int line;          // where it began
    std::string text;  // kNumber: as written; kStopped with words: the
                       // character and the text after it, up to a blank, a
                       // tab or a control character (at most 20 in all)
  };
  static Token NextToken(console::TextFile& file, bool words);
  void ReadDefinitions(console::TextFile& file, bool forReport);
  void Note(const Change& change);
  // After a full table whose last byte read ended a definition: whether a
  // definition follows in the rest of the section.
  static bool DefinitionFollows(console::TextFile& file);

  ReadNotes notes_;

  console::Console& con_;
  KeyNames& names_;
  KeyDefinitionTable& table_;
};

}  // namespace keyspec

#endif  // KEYSPEC_KEY_SECTION_H_
