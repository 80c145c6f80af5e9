#include "keyspec/definition_key.h"

namespace keyspec {

void ClassifyKeystroke(uint8_t c, uint8_t s, const StandardCodes& standardCodes,
                       ProducedCode& code, KeyCode& key) {
  bool prtSc = c == '*' && s == kPrtScKey;
  if (c >= 0x20 && c != 0x7F && !prtSc && s != kPadPlusKey &&
      s != kPadMinusKey) {
    key = kOrdinaryKey;
    code = c;
    return;
  }
  int k = s;
  if (c >= 0x01 && c <= 0x1F) k = kCtrlPgUpKey + c;
  if (c == 0x7F) k = kCtrlBackspaceKey;
  if (k <= kLastKey) {
    key = static_cast<KeyCode>(k);
    code = standardCodes[key];
  } else {
    key = kOrdinaryKey;
    code = c;
  }
}

void ReadDefinitionKey(console::Bios& bios, const StandardCodes& standardCodes,
                       ProducedCode& code, KeyCode& key) {
  uint16_t waiting;
  while (!bios.BiosKeyWaiting(waiting)) {
  }
  uint8_t c, s;
  bios.BiosReadKey(c, s);
  ClassifyKeystroke(c, s, standardCodes, code, key);
}

}  // namespace keyspec
