#include "keyspec/codes.h"

namespace keyspec {
namespace {

struct ModeKey {
  KeyCode key;
  ProducedCode block;
  ProducedCode character;
};

// The keys whose standard code depends on the mode of the emulator.
constexpr std::array<ModeKey, 9> kModeKeys = {{
    {kBackTabKey, 0xF3, kNoOpCode},    // <BACK TAB>
    {kAltSKey, 0xE0, kNoOpCode},       // <SKIP>
    {kInsKey, 0xF6, kNoOpCode},        // <INS>
    {kDelKey, 0xE4, 0x7F},             // <DEL CHAR> / DEL
    {kCtrlLeftKey, 0xE3, kNoOpCode},   // <DEL LINE>
    {kCtrlRightKey, 0xE2, kNoOpCode},  // <INS LINE>
    {kBackspaceKey, 0x0D, 0x08},       // carriage return / backspace
    {kCtrlEnterKey, 0xE5, 0x0A},       // <SEND LINE> / line feed
    {kEnterKey, 0xE6, 0x0D},           // <SEND> / carriage return
}};

}  // namespace

StandardCodes::StandardCodes() {
  codes_.fill(kNoOpCode);
  codes_[kCtrlAtKey] = 0x00;
  codes_[kAltWKey] = kWaitCode;
  codes_[kPrtScKey] = '*';
  // F1..F8 produce PF1..PF8.
  for (int i = 0; i < 8; ++i)
    codes_[0x3B + i] = static_cast<ProducedCode>(0xEA + i);
  codes_[0x47] = 0xE8;  // Home: <CLEAR>
  codes_[0x48] = 0xF9;  // Up
  codes_[0x49] = 0xE1;  // PgUp: <BREAK>
  codes_[kPadMinusKey] = '-';
  codes_[0x4B] = 0xFB;  // Left
  codes_[0x4D] = 0xFA;  // Right
  codes_[kPadPlusKey] = '+';
  codes_[0x4F] = 0xF7;          // End: <ERASE EOL/EOF>
  codes_[0x50] = 0xF8;          // Down
  codes_[0x51] = 0xE9;          // PgDn: <ERASE EOS>
  codes_[0x71] = 0xF4;          // Alt-F10: <MENU>
  codes_[0x77] = 0xE7;          // Ctrl-Home: <ERASE INPUT>
  codes_[kCtrlPgUpKey] = 0xFC;  // <HOME CURSOR>
  // Key 84h + c produces the control character c.
  for (int c = 0x01; c <= 0x1F; ++c) {
    codes_[kCtrlPgUpKey + c] = static_cast<ProducedCode>(c);
  }
  SetCharacterModeKeys();
}

void StandardCodes::SetBlockModeKeys() {
  for (const ModeKey& m : kModeKeys) codes_[m.key] = m.block;
}

void StandardCodes::SetCharacterModeKeys() {
  for (const ModeKey& m : kModeKeys) codes_[m.key] = m.character;
}

bool IsListableKey(KeyCode key) {
  if (key <= kCtrlAtKey || key == kAltWKey || key == kAltSKey ||
      key == kPadMinusKey || key == kPadPlusKey || key > kLastKey) {
    return false;
  }
  if (key > kCtrlPgUpKey) {
    return key == kBackspaceKey || key == 0x8D || key == kCtrlEnterKey ||
           key == kEnterKey || key == 0x9F;
  }
  return true;
}

}  // namespace keyspec
