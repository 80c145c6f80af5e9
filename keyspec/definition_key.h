#ifndef KEYSPEC_DEFINITION_KEY_H_
#define KEYSPEC_DEFINITION_KEY_H_

#include <cstdint>

#include "console/bios.h"
#include "keyspec/codes.h"

namespace keyspec {

// Classifies a keystroke, given as the character code c and the scan code s
// that BiosReadKey returns. An ordinary character is key 1 and produces c;
// so are the characters 80h..FFh typed with Alt and the keypad. The "*" with
// scan code 37h and the plus and minus keys at the right are told apart by
// their scan codes. The control characters 01h..1Fh are key 84h + c, and
// 7Fh is key A4h. Any other key is its scan code and produces its standard
// code. A scan code above A4h is taken as the ordinary character c.
void ClassifyKeystroke(uint8_t c, uint8_t s, const StandardCodes& standardCodes,
                       ProducedCode& code, KeyCode& key);

// Waits until a key is waiting (BiosKeyWaiting), takes it with BiosReadKey
// and classifies it.
void ReadDefinitionKey(console::Bios& bios, const StandardCodes& standardCodes,
                       ProducedCode& code, KeyCode& key);

}  // namespace keyspec

#endif  // KEYSPEC_DEFINITION_KEY_H_
