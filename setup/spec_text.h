#ifndef SETUP_SPEC_TEXT_H_
#define SETUP_SPEC_TEXT_H_

#include <string>
#include <vector>

#include "keyspec/definition_table.h"
#include "setup/terminal_values.h"

namespace setup {

// A specification as lines of NAME=VALUE, which --show prints and --set
// takes. First the sixteen values in file order, each by its name in the
// table of value lines: "line_speed=9600", "parity=1"; the file name in
// keyspec::Escaped's form with "*" as "\x2A" too. A value whose line is
// fixed (its ask flag false, "*" in the file) has a "*" after it:
// "parity=1*". Then one line for each key definition, in the order of the
// table: "key.NAME=SEQUENCE", NAME as keyspec::ScriptKeyName gives it and
// SEQUENCE in keyspec::SequenceText's form ("key.F1=LOGON\xE6"). No line
// holds a blank, so the lines pass through a shell's word splitting as
// they are.
using Definitions = std::vector<keyspec::KeyDefinitionTable::Definition>;

std::vector<std::string> SpecLines(const TerminalValues& values,
                                   const AskFlags& askFlags,
                                   const Definitions& definitions);

// The most bytes the definitions may take: what the key section reader
// loads back whole.
int KeyTableCapacity();

// Sets values, askFlags and definitions from NAME=VALUE entries, in the
// order given. A value entry takes what the questionnaire takes, as
// --check lists it (a number as its digits, y and n for Y and N), with
// blanks and tabs around it, and a "*" after it to fix the line; without
// the "*" the line is asked. NAME in any letter case. block_mode=Y sets
// half_duplex and auto_new_line to Y too, as the questionnaire does in
// block mode, unless the entries name them. A value not answered yet
// (auto_line_feed in the defaults) takes block_mode's value, as it does in
// the first questionnaire pass. "key.NAME=SEQUENCE" (NAME as
// keyspec::ParseScriptKeyName takes it) removes every definition of the key
// and adds the new one at the end, as the menu's Add does; "key.NAME="
// only removes them. A definition that does not fit in KeyTableCapacity()
// at its turn is refused. Returns one message per bad entry, "ENTRY:
// reason", in the order given; when there is none, values, askFlags and
// definitions hold the result (otherwise what they hold is of no use).
std::vector<std::string> SetSpecEntries(const std::vector<std::string>& entries,
                                        TerminalValues& values,
                                        AskFlags& askFlags,
                                        Definitions& definitions);

}  // namespace setup

#endif  // SETUP_SPEC_TEXT_H_
