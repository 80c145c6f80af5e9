#ifndef CUSTOMIZER_BLOCK_TEXT_H_
#define CUSTOMIZER_BLOCK_TEXT_H_

#include <string>
#include <string_view>
#include <vector>

#include "customizer/config_block.h"
#include "customizer/panel_table.h"

namespace customizer {

// The block can be written as lines of NAME=VALUE, which --show prints and
// --set takes. The ten commands come first, in block order, each with its
// function key ("Help=F1"); a stored key number outside 1..10 appears as the
// plain number ("Help=0"). The six attribute and border bytes follow, each
// as two lower-case hexadecimal digits ("normal_attr=1f"). No line holds a
// blank, so the lines pass unchanged through the word splitting of a shell.

// Returns the name of command i (0..9), which is its label on the form.
std::string_view command_name(int i);
// Returns the name of attribute byte k (0..5), which is the name of its
// member of ConfigBlock.
std::string_view attribute_name(int k);

// Returns the sixteen lines, without line ends.
std::vector<std::string> block_lines(const ConfigBlock& block);

// Sets the block from NAME=VALUE entries in the way the form would take
// them. The block is loaded into form, and the value of each entry is put
// into its field: a key as F1..F10 or 1..10, and a byte as two hexadecimal
// digits. Names are accepted in either case. The form is then validated as
// F2 validates it, so the stored values that no entry changes must pass
// too. Returns one message for each bad entry, in the order given, followed
// by one for each bad stored value. When there are no messages, block holds
// the result.
std::vector<std::string> set_entries(const std::vector<std::string>& entries,
                                     PanelTable& form, ConfigBlock& block);

}  // namespace customizer

#endif  // CUSTOMIZER_BLOCK_TEXT_H_
