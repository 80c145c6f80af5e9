/*
 * Turns produced codes and key codes into names for the menu and for scripts, and turns script
 * names back into key codes. A name is looked up in fixed lists first, then built from ranges, and
 * a key that has neither takes the name of its standard code. Menu names follow the current
 * standard codes, while script names use a newly built set, so writing and parsing them agree
 * whatever the mode. WriteKeyDescription joins these names with the definition table to form one
 * line per key.
 */
#include "keyspec/key_names.h"

#include <string_view>

#include "keyspec/sequence_text.h"

namespace keyspec {
namespace {

// The letters of the Alt-letter keys, indexed by key code - 10h.
constexpr std::string_view kKeyboardRow = "QWERTYUIOP    ASDFGHJKL     ZXCVBNM";

// The column where " produces" starts in a listing.
constexpr int16_t kProducesColumn = 19;

// Returns the name of a code that has one fixed name, and an empty name for
// the others.
std::string_view FixedCodeName(ProducedCode code) {
  // EAh to F1h are left out because CodeName builds their names from the number. The literals last
  // for the whole program, so the returned view stays valid.
  switch (code) {
    case 0x00:
      return "<NUL>";
    case 0x07:
      return "<BEL>";
    case 0x08:
      return "<BACKSPACE>";
    case 0x09:
      return "<TAB>";
    case 0x0A:
      return "<LINE FEED>";
    case 0x0D:
      return "<NEW LINE>";
    case 0x1B:
      return "<ESC>";
    case 0x7F:
      return "<DEL>";
    case 0xDF:
      return "<WAIT>";
    case 0xE0:
      return "<SKIP>";
    case 0xE1:
      return "<BREAK>";
    case 0xE2:
      return "<INS LINE>";
    case 0xE3:
      return "<DEL LINE>";
    case 0xE4:
      return "<DEL CHAR>";
    case 0xE5:
      return "<SEND LINE>";
    case 0xE6:
      return "<SEND>";
    case 0xE7:
      return "<ERASE INPUT>";
    case 0xE8:
      return "<CLEAR>";
    case 0xE9:
      return "<ERASE EOS>";
    case 0xF3:
      return "<BACK TAB>";
    case 0xF4:
      return "<MENU>";
    case 0xF5:
      return "<UNLOCK>";
    case 0xF6:
      return "<INS>";
    case 0xF7:
      return "<ERASE EOL/EOF>";
    case 0xF8:
      return "<DOWN>";
    case 0xF9:
      return "<UP>";
    case 0xFA:
      return "<RIGHT>";
    case 0xFB:
      return "<LEFT>";
    case 0xFC:
      return "<HOME CURSOR>";
    default:
      return {};
  }
}

// Returns the name of a key that has one fixed name, and an empty name for
// the others.
std::string_view FixedKeyName(KeyCode key) {
  // These names belong to the key and not to its code, so Enter is called <Enter> in both modes
  // although its standard code changes.
  switch (key) {
    case 0x00:
      return "<Ctrl-Break>";
    case 0x03:
      return "<Ctrl-@>";
    case 0x0F:
      return "<Back Tab>";
    case 0x37:
      return "<PrtSc>";
    case 0x47:
      return "<Home>";
    case 0x48:
      return "<Up>";
    case 0x49:
      return "<PgUp>";
    case 0x4B:
      return "<Left>";
    case 0x4D:
      return "<Right>";
    case 0x4F:
      return "<End>";
    case 0x50:
      return "<Down>";
    case 0x51:
      return "<PgDn>";
    case 0x52:
      return "<Ins>";
    case 0x53:
      return "<Del>";
    case 0x72:
      return "<Ctrl-PrtSc>";
    case 0x73:
      return "<Ctrl-Left>";
    case 0x74:
      return "<Ctrl-Right>";
    case 0x75:
      return "<Ctrl-End>";
    case 0x76:
      return "<Ctrl-PgDn>";
    case 0x77:
      return "<Ctrl-Home>";
    // Stands apart from the numbered range of Alt-1 to Alt-9, since 81h - 77h would give 10
    // instead of 0.
    case 0x81:
      return "<Alt-0>";
    case 0x82:
      return "<Alt-Minus>";
    case 0x83:
      return "<Alt-Plus>";
    case 0x84:
      return "<Ctrl-PgUp>";
    case 0x8C:
      return "<Backspace>";
    case 0x8D:
      return "<Tab>";
    case 0x8E:
      return "<Ctrl-Enter>";
    case 0x91:
      return "<Enter>";
    case 0x9F:
      return "<Esc>";
    case 0xA4:
      return "<Ctrl-BS>";
    default:
      return {};
  }
}

// A range of keys with numbered names: the prefix, the number and ">".
struct NumberedRange {
  // Both ends belong to the range.
  KeyCode first;
  KeyCode last;
  std::string_view prefix;
  int base;  // The number is key - base.
};

// For example, 44h - 3Ah is 10, which gives <F10>, and 5Eh - 5Dh is 1, which gives <Ctrl-F1>. The
// ranges don't overlap, so their order is free.
constexpr NumberedRange kNumberedKeys[] = {
    {0x3B, 0x44, "<F", 0x3A},      {0x54, 0x5D, "<Shift-F", 0x53},
    {0x5E, 0x67, "<Ctrl-F", 0x5D}, {0x68, 0x71, "<Alt-F", 0x67},
    {0x78, 0x80, "<Alt-", 0x77},
};

// The three runs are the places of kKeyboardRow that hold letters. The keys between them fall on
// its blanks and would otherwise be named "<Alt- >".
bool IsAltLetterKey(KeyCode key) {
  return (key >= 0x10 && key <= 0x19) || (key >= 0x1E && key <= 0x26) ||
         (key >= 0x2C && key <= 0x32);
}

// The name in the menu of the keys that scripts name by their key code.
constexpr std::string_view kNoOpName = "<NO-OP>";

constexpr char kHexDigits[] = "0123456789ABCDEF";

bool SameLetters(std::string_view a, std::string_view b) {
  // Equal lengths also keep b[i] within range in the loop.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) {
      return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::string CodeName(ProducedCode code) {
  // Must come before the ranges below: 07h is <BEL> and not <Ctrl-G>.
  std::string_view fixed = FixedCodeName(code);
  if (!fixed.empty()) return std::string(fixed);
  if (code < 0x20) {
    // The control characters without a name of their own: <Ctrl-A> and so
    // on.
    return std::string("<Ctrl-") + static_cast<char>(code + 0x40) + '>';
  }
  // Printable characters stand for themselves, without brackets.
  if (code < 0x7F) return std::string(1, static_cast<char>(code));
  if (code >= 0xEA && code <= 0xF1) {
    // EAh - B9h is 31h, the digit '1', and F1h - B9h is 38h, the digit '8'.
    return std::string("<PF") + static_cast<char>(code - 0xB9) + '>';
  }
  return std::string(kNoOpName);
}

std::string KeyName(KeyCode key, const StandardCodes& standardCodes) {
  std::string_view fixed = FixedKeyName(key);
  if (!fixed.empty()) return std::string(fixed);
  if (IsAltLetterKey(key)) {
    // 11h - 10h is 1, the place of 'W', so key 11h is <Alt-W>.
    return std::string("<Alt-") + kKeyboardRow[key - 0x10] + '>';
  }
  for (const NumberedRange& r : kNumberedKeys) {
    if (key >= r.first && key <= r.last) {
      return std::string(r.prefix) + std::to_string(key - r.base) + '>';
    }
  }
  // The test keeps a key beyond kLastKey from indexing outside the standard codes.
  return CodeName(key <= kLastKey ? standardCodes[key] : kNoOpCode);
}

std::string ScriptKeyName(KeyCode key) {
  std::string name = key <= kLastKey ? KeyName(key, StandardCodes()) : "";
  if (name.empty() || name == kNoOpName) {
    // A key without a usable name is written as two hex digits and 'h', a form that
    // ParseScriptKeyName reads back up to kLastScriptKey.
    return std::string{kHexDigits[key >> 4], kHexDigits[key & 0x0F], 'h'};
  }
  if (name.size() > 2 && name.front() == '<' && name.back() == '>') {
    name = name.substr(1, name.size() - 2);
  }
  // Makes the name a single word: <Back Tab> becomes Back-Tab.
  for (char& c : name) {
    if (c == ' ') c = '-';
  }
  return name;
}

// Sets key only when it returns true.
bool ParseScriptKeyName(std::string_view name, KeyCode& key) {
  if (name.size() == 3 && (name[2] == 'h' || name[2] == 'H') &&
      HexValue(name[0]) >= 0 && HexValue(name[1]) >= 0) {
    const int code = HexValue(name[0]) * 16 + HexValue(name[1]);
    // A well-formed hex code that is too large fails here and isn't tried as a name.
    if (code > kLastScriptKey) return false;
    key = static_cast<KeyCode>(code);
    return true;
  }
  const StandardCodes codes;
  for (int k = 0; k <= kLastKey; ++k) {
    const std::string menu = KeyName(static_cast<KeyCode>(k), codes);
    // Several keys can share this name, so it can't identify one. Such keys are reached by their
    // hex code.
    if (menu == kNoOpName) continue;
    const bool bracketed = menu.size() > 2 && menu.front() == '<';
    const std::string bare = bracketed ? menu.substr(1, menu.size() - 2) : menu;
    // Back-Tab, <Back Tab> and Back Tab all give key 0Fh, in capital or small letters. When names
    // coincide, the lowest key code wins.
    if (SameLetters(name, ScriptKeyName(static_cast<KeyCode>(k))) ||
        SameLetters(name, menu) || SameLetters(name, bare)) {
      key = static_cast<KeyCode>(k);
      return true;
    }
  }
  return false;
}

void KeyNames::WriteCodeName(ProducedCode code, console::TextFile& f) {
  guarded_.WriteText(f, CodeName(code));
}

void KeyNames::WriteKeyName(KeyCode key, console::TextFile& f) {
  guarded_.WriteText(f, KeyName(key, standardCodes_));
}

void KeyNames::WriteKeyDescription(KeyCode key, bool& userDefined,
                                   console::TextFile& f) {
  int first = 0, last = 0;
  bool found = table_.FindDefinition(key, first, last);
  userDefined = found;
  if (guarded_.listingToScreen()) {
    // Both texts are five characters wide, so the key names line up in the listing.
    guarded_.WriteText(f, found ? "(U)  " : "     ");
  }
  WriteKeyName(key, f);
  guarded_.PadToColumn(kProducesColumn);
  guarded_.WriteText(f, " produces");
  if (!found) {
    guarded_.WriteText(
        f, guarded_.listingToScreen() ? ": " : " its standard definition: ");
    // Alt-W and Alt-S do nothing on their own, whatever their standard code.
    bool noOp = key == kAltWKey || key == kAltSKey || key > kLastKey;
    // The noOp test includes keys beyond kLastKey, so standardCodes_ is not indexed for them.
    WriteCodeName(noOp ? kNoOpCode : standardCodes_[key], f);
  } else {
    // A definition without codes has last below first. It is reported as "no function.", and the
    // loop then writes nothing.
    guarded_.WriteText(f, last >= first ? ": " : " no function.");
    for (int p = first; p <= last; ++p) WriteCodeName(table_.at(p), f);
  }
  guarded_.WriteChar(f, console::kCarriageReturn);
}

}  // namespace keyspec
