#ifndef KEYSPEC_KEY_DEFINITIONS_H_
#define KEYSPEC_KEY_DEFINITIONS_H_

#include <cstdint>
#include <functional>

#include "console/console.h"
#include "console/text_file.h"
#include "keyspec/codes.h"
#include "keyspec/definition_table.h"
#include "keyspec/key_menu.h"
#include "keyspec/key_names.h"
#include "keyspec/key_section.h"

namespace keyspec {

// The key definition editor of setup, with its state for one run of the
// program. The state is the standard code of every key (standardCodes, in
// character mode at first) and the definitions of the user (the 512-byte
// KeyDefinitionTable, which the first ReadKeySection creates and which is
// kept for the rest of the run). The program flow owns one editor and calls
// it in three places:
//
//   // The modified flag stays with its owner; the editor only notes changes.
//   keyspec::KeyDefinitions keys(con, [&] { answers.NoteChange(); });
//
//   // Resetting to the defaults: an empty section empties the table.
//   specIn.Assign("NUL"); specIn.OpenForReading();
//   keys.ReadKeySection(specIn, 18);        // lines 17 and 18 are skipped
//
//   keys.KeyDefinitionMenu(blockMode);      // the menu, until Q
//
//   // Saving, right after the 16 value lines (linesWritten set to 16 first):
//   keys.WriteKeySection(specOut, 18);      // two empty lines, then the
//                                           // definitions and descriptions
//
// Every definition added or deleted in the menu calls noteChange, which
// sets the program's modified flag; nothing here clears it. The editor never
// throws; a pc::PowerOff from the headless machine passes through it.
class KeyDefinitions {
 public:
  KeyDefinitions(console::Console& con, std::function<void()> noteChange);
  KeyDefinitions(const KeyDefinitions&) = delete;
  KeyDefinitions& operator=(const KeyDefinitions&) = delete;

  // Runs the Key Definition Menu. blockMode (true when the values being
  // edited are in block mode) chooses the standard codes, which stay in
  // force afterwards.
  void KeyDefinitionMenu(bool blockMode) { menu_.KeyDefinitionMenu(blockMode); }

  // Reads a key section from file, which is open for reading. Skips 20 - n
  // lines (none when n >= 20), then replaces the content of the table with
  // the definitions read up to the end of the file. A section too big for
  // the table is cut, and "Definition table full." is written on the
  // console. A number that the file layer cannot convert ends the section
  // (status 14 stays on file), and so does a line too long to read (status
  // 15, which setup then takes to mean a file not in the correct format).
  // For forReport, see KeySection::ReadKeySection.
  void ReadKeySection(console::TextFile& file, int16_t n,
                      bool forReport = false) {
    section_.ReadKeySection(file, n, forReport);
  }

  // Writes a key section on file, which is open for writing: 20 - n empty
  // lines, the definition lines and the description lines. Every line end
  // goes through EndLine, so linesWritten of the guarded output counts them.
  // Stops at the first write that leaves the status of the file
  // unacceptable; the caller tests and reports the status.
  void WriteKeySection(console::TextFile& file, int16_t n) {
    section_.WriteKeySection(file, n);
  }

  // The parts, for tests and for callers that need one of them.
  StandardCodes& standardCodes() { return standardCodes_; }
  KeyDefinitionTable& table() { return table_; }
  KeyNames& names() { return names_; }
  KeySection& section() { return section_; }
  KeyMenu& menu() { return menu_; }

 private:
  StandardCodes standardCodes_;
  KeyDefinitionTable table_;
  KeyNames names_;
  KeySection section_;
  KeyMenu menu_;
};

}  // namespace keyspec

#endif  // KEYSPEC_KEY_DEFINITIONS_H_
