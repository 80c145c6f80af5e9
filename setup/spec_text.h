#ifndef SETUP_SPEC_TEXT_H_
#define SETUP_SPEC_TEXT_H_

#include <string>
#include <vector>

#include "keyspec/definition_table.h"
#include "setup/terminal_values.h"

namespace setup {

using Definitions = std::vector<keyspec::KeyDefinitionTable::Definition>;

// Returns a specification as lines of NAME=VALUE, which --show prints and
// --set takes. The sixteen values come first, in file order, each under its
// name in the table of value lines: "line_speed=9600", "parity=1". The file
// name is written in the form of keyspec::Escaped, with "*" written as
// "\x2A" too. A value whose line is fixed (its ask flag is false, with "*"
// in the file) has a "*" after it: "parity=1*". Then comes one line for
// each key definition, in the order of the table: "key.NAME=SEQUENCE", with
// NAME as keyspec::ScriptKeyName gives it and SEQUENCE in the form of
// keyspec::SequenceText ("key.F1=LOGON\xE6"). No line holds a blank, so the
// lines pass unchanged through the word splitting of a shell.
std::vector<std::string> SpecLines(const TerminalValues& values,
                                   const AskFlags& askFlags,
                                   const Definitions& definitions);

// Returns the most bytes that the definitions may take: as many as the key
// section reader loads back whole.
int KeyTableCapacity();

// Sets values, askFlags and definitions from NAME=VALUE entries, in the
// order given. A value entry takes what the questionnaire takes, as --check
// lists it (a number as its digits, y and n for Y and N). Blanks and tabs
// may stand around the value, and a "*" after it fixes the line; without
// the "*", the line is asked. NAME may be in any letter case. block_mode=Y
// also sets half_duplex and auto_new_line to Y, as the questionnaire does
// in block mode, unless the entries name them. A value that has not been
// answered yet (auto_line_feed in the defaults) takes the value of
// block_mode, as it does in the first pass of the questionnaire.
// "key.NAME=SEQUENCE" (with NAME as keyspec::ParseScriptKeyName takes it)
// removes every definition of the key and adds the new one at the end, as
// Add in the menu does; "key.NAME=" only removes them. A definition that
// does not fit in KeyTableCapacity() when its turn comes is refused.
// Returns one message for each bad entry, "ENTRY: reason", in the order
// given. When there is none, values, askFlags and definitions hold the
// result; otherwise what they hold is of no use.
std::vector<std::string> SetSpecEntries(const std::vector<std::string>& entries,
                                        TerminalValues& values,
                                        AskFlags& askFlags,
                                        Definitions& definitions);

}  // namespace setup

#endif  // SETUP_SPEC_TEXT_H_
