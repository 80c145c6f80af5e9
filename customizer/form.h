#ifndef CUSTOMIZER_FORM_H_
#define CUSTOMIZER_FORM_H_

#include <cstdint>

#include "customizer/config_block.h"
#include "customizer/panel_table.h"

namespace customizer {

// A key field shows this text for a stored key number of 100 or more, which
// does not fit in the field's two characters. The text cannot pass
// validation.
inline constexpr char KEY_TOO_LARGE[] = "**";

// Fills the form's sixteen input fields from the block. Each attribute byte
// is shown as two lower-case hexadecimal digits, and each key number in
// decimal without leading zeros; a one-digit number leaves the NUL in the
// second position.
void load_form(const ConfigBlock& block, PanelTable& form);

// Returns true when every character up to the NUL is a hexadecimal digit,
// in either case. Also returns true for an empty text.
bool is_hex_text(const uint8_t* text);

// Reads a key field as a decimal integer: leading white space, an optional
// sign, and then digits up to the first other character. Returns false when
// there is no digit.
bool read_key_number(const uint8_t* text, int* number);

// Checks the sixteen input fields in table order and stores every good
// value in the block. Each field is first reset to PF_AUTO_NEXT and
// PA_NORMAL, and a field in error becomes PA_BRIGHT. A key field is in
// error when it holds no number, a number outside 1..10, or a number that
// an earlier command already has. Returns the index of the first field in
// error, which also gets PF_START, or -1 when all the fields are good.
int validate_form(PanelTable& form, ConfigBlock& block);

}  // namespace customizer

#endif  // CUSTOMIZER_FORM_H_
