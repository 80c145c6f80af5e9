#ifndef KEYSPEC_KEY_SECTION_H_
#define KEYSPEC_KEY_SECTION_H_

#include <cstdint>
#include <string>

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
  // line end is ended as if it had one. A section of more than 511 bytes is cut there, with
  // "Definition table full." and its bell on the console. A file that fails
  // while being read (a number that does not convert leaves status 14) ends
  // the section there, the definitions read so far kept.
  void ReadKeySection(console::TextFile& file, int16_t n);

  // What the last ReadKeySection met, for a report on the file it read
  // (lines as TextFile::line counts them; 0 for none).
  struct ReadNotes {
    int fullAt = 0;    // the line where the table became full
    int failedAt = 0;  // the line where the file failed
    console::FileStatus status = console::kNoError;  // its status then
    std::string number;  // status 14: the characters the number took
  };
  const ReadNotes& last_read() const { return notes_; }

  // The next token of file: a number 0..32767, kEndOfLine (the end of a
  // line, or a character that is neither a digit nor a blank or tab, whose
  // line is then skipped), or kEndOfFile (the end of the data, or a failed
  // read: any status other than 0 on the file).
  static int16_t ReadDefinitionToken(console::TextFile& file);

 private:
  // ReadDefinitionToken, with end_of_data := the file is at the end of its
  // data (and not merely failed), which a number 255 never sets.
  static int16_t NextToken(console::TextFile& file, bool& end_of_data);
  void ReadDefinitions(console::TextFile& file);

  ReadNotes notes_;

  console::Console& con_;
  KeyNames& names_;
  KeyDefinitionTable& table_;
};

}  // namespace keyspec

#endif  // KEYSPEC_KEY_SECTION_H_
