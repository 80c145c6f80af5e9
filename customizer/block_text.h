#ifndef CUSTOMIZER_BLOCK_TEXT_H_
#define CUSTOMIZER_BLOCK_TEXT_H_

#include <string>
#include <string_view>
#include <vector>

#include "customizer/config_block.h"
#include "customizer/panel_table.h"

namespace customizer {

// The block as lines of NAME=VALUE, which --show prints and --set takes:
// first the ten commands in block order, each with its function key
// ("Help=F1"; a stored key number outside 1..10 as the plain number,
// "Help=0"), then the six attribute and border bytes as two lower-case
// hexadecimal digits ("normal_attr=1f"). No line holds a blank, so the
// lines pass through a shell's word splitting as they are.

// Command i (0..9) is named by its label on the form.
std::string_view command_name(int i);
// Attribute byte k (0..5) is named by its member of ConfigBlock.
std::string_view attribute_name(int k);

// The sixteen lines, without line ends.
std::vector<std::string> block_lines(const ConfigBlock& block);

// Sets the block from NAME=VALUE entries as the form would take them: the
// block is loaded into form, each entry's value is put into its field (a
// key as F1..F10 or 1..10, a byte as two hexadecimal digits; names in
// either case), and the form is validated as F2 validates it, so the
// stored values that no entry changes must pass too. Returns one message
// per bad entry, in the order given, then one per bad stored value; when
// there are none, block holds the result.
std::vector<std::string> set_entries(const std::vector<std::string>& entries,
                                     PanelTable& form, ConfigBlock& block);

}  // namespace customizer

#endif  // CUSTOMIZER_BLOCK_TEXT_H_
