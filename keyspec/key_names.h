#ifndef KEYSPEC_KEY_NAMES_H_
#define KEYSPEC_KEY_NAMES_H_

#include <string>
#include <string_view>

#include "console/guarded_output.h"
#include "console/text_file.h"
#include "keyspec/codes.h"
#include "keyspec/definition_table.h"

namespace keyspec {

// These return the names as text, as WriteCodeName and WriteKeyName write
// them.
std::string CodeName(ProducedCode code);
std::string KeyName(KeyCode key, const StandardCodes& standardCodes);

// The highest key code that the key byte of a definition may hold. A file
// reader drops FDh, and FEh and FFh mark the table.
inline constexpr KeyCode kLastScriptKey = 0xFC;

// Returns the name of a key as scripts write it (setup --show, --set). This
// is its name in the Key Definition Menu without the angle brackets, with
// "-" for a blank in it: <Back Tab> is Back-Tab, <F1> is F1, and + and - stay
// as they are. A key that the menu names "<NO-OP>" (it has no name of its
// own) and a key code above A4h are named by the key code, as two
// upper-case hexadecimal digits and "h" (1Ah). No two keys get the same
// name. The names do not change with the mode.
std::string ScriptKeyName(KeyCode key);
// Stores in key the key that name stands for. The name may be the name
// that ScriptKeyName gives, in any letter case, the name in the menu with
// or without its brackets, or any key code 00h..FCh as two hexadecimal
// digits and "h". Returns false for anything else.
bool ParseScriptKeyName(std::string_view name, KeyCode& key);

// Names of keys and produced codes, and the one-line description of what a
// key produces. Everything is written through the guarded output
// (WriteChar, WriteText, WriteNumber), so the pager and the status guard
// apply to every character. f is the console output or a disk channel.
class KeyNames {
 public:
  KeyNames(console::GuardedOutput& guarded, const StandardCodes& standardCodes,
           const KeyDefinitionTable& table)
      : guarded_(guarded), standardCodes_(standardCodes), table_(table) {}

  // Writes the name of a code: "<NUL>", "<Ctrl-A>", "<BEL>", a printable
  // character as itself, "<SEND>", "<PF1>" and so on, and "<NO-OP>" for
  // every code without a meaning.
  void WriteCodeName(ProducedCode code, console::TextFile& f);
  // Writes the name of a key: "<Ctrl-Break>", "<Alt-Q>", "<F1>",
  // "<Shift-F3>" and so on. A key without a name of its own is named after
  // its standard code.
  void WriteKeyName(KeyCode key, console::TextFile& f);
  // Writes one line with the name of the key and what it produces (its
  // definition, or its standard code), ended through EndLine. While
  // listingToScreen is set, the line starts with "(U)  " or five blanks, and
  // " produces" stands in column 19. Sets userDefined to whether the table
  // holds a definition for key.
  void WriteKeyDescription(KeyCode key, bool& userDefined,
                           console::TextFile& f);

 private:
  console::GuardedOutput& guarded_;
  const StandardCodes& standardCodes_;
  const KeyDefinitionTable& table_;
};

}  // namespace keyspec

#endif  // KEYSPEC_KEY_NAMES_H_
