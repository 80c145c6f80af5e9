#ifndef KEYSPEC_KEY_NAMES_H_
#define KEYSPEC_KEY_NAMES_H_

#include <string>
#include <string_view>

#include "console/guarded_output.h"
#include "console/text_file.h"
#include "keyspec/codes.h"
#include "keyspec/definition_table.h"

namespace keyspec {

// The names as text: what WriteCodeName and WriteKeyName write.
std::string CodeName(ProducedCode code);
std::string KeyName(KeyCode key, const StandardCodes& standardCodes);

// The highest key code a definition's key byte may hold (a file reader
// drops FDh; FEh and FFh mark the table).
inline constexpr KeyCode kLastScriptKey = 0xFC;

// A key as scripts name it (setup --show, --set): its name in the Key
// Definition Menu without the angle brackets, a blank in it as "-"
// (<Back Tab> is Back-Tab, <F1> F1, + and - as they are); a key the menu
// names "<NO-OP>" (it has no name of its own) and a key code above A4h by
// its key code, two upper-case hexadecimal digits and "h" (1Ah). No two
// keys get the same name. The names do not change with the mode.
std::string ScriptKeyName(KeyCode key);
// The key that name names: ScriptKeyName's name in any letter case, or
// the menu's name with or without its brackets, or any key code 00h..FCh
// as two hexadecimal digits and "h". False for anything else.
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

  // "<NUL>", "<Ctrl-A>", "<BEL>", a printable character as itself, "<SEND>",
  // "<PF1>", ... and "<NO-OP>" for every code without a meaning.
  void WriteCodeName(ProducedCode code, console::TextFile& f);
  // "<Ctrl-Break>", "<Alt-Q>", "<F1>", "<Shift-F3>", ...; a key without a
  // name of its own is named after its standard code.
  void WriteKeyName(KeyCode key, console::TextFile& f);
  // One line: the key's name and what it produces (its definition, or its
  // standard code), ended through EndLine. While listingToScreen the line
  // starts with "(U)  " or five blanks and " produces" stands in column 19.
  // userDefined := the table holds a definition for key.
  void WriteKeyDescription(KeyCode key, bool& userDefined,
                           console::TextFile& f);

 private:
  console::GuardedOutput& guarded_;
  const StandardCodes& standardCodes_;
  const KeyDefinitionTable& table_;
};

}  // namespace keyspec

#endif  // KEYSPEC_KEY_NAMES_H_
