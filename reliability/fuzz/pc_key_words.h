#ifndef RELIABILITY_FUZZ_PC_KEY_WORDS_H_
#define RELIABILITY_FUZZ_PC_KEY_WORDS_H_

#include <array>
#include <cstdint>

#include "pc/keys.h"

namespace reliability {

// The set of every key word that the PC's US keyboard puts in the BIOS
// buffer: the typed characters (including control characters, and any
// character typed with Alt on the keypad), Alt with letters, digits, - and
// =, the function keys with their Shift, Ctrl and Alt forms, the cursor and
// editing keys with their Ctrl forms, and the numeric keypad with and
// without Num Lock.
class PcKeyWords {
 public:
  PcKeyWords() {
    for (int c = 0; c < 256; ++c)
      Add(pc::key::ForChar(static_cast<uint8_t>(c)));
    for (int c = 0x21; c < 0x7F; ++c) {
      uint16_t w = pc::key::Alt(static_cast<char>(c));
      if (w != 0) Add(w);
    }
    for (int n = 1; n <= 10; ++n) {
      Add(pc::key::F(n));
      Add(pc::key::ShiftF(n));
      Add(pc::key::CtrlF(n));
      Add(pc::key::AltF(n));
    }
    namespace k = pc::key;
    for (uint16_t w :
         {k::kEsc,       k::kBackspace, k::kCtrlBackspace, k::kTab,
          k::kBackTab,   k::kEnter,     k::kCtrlEnter,     k::kCtrlAt,
          k::kHome,      k::kUp,        k::kPgUp,          k::kLeft,
          k::kRight,     k::kEnd,       k::kDown,          k::kPgDn,
          k::kIns,       k::kDel,       k::kCtrlLeft,      k::kCtrlRight,
          k::kCtrlEnd,   k::kCtrlPgDn,  k::kCtrlHome,      k::kCtrlPgUp,
          k::kCtrlPrtSc, k::kPadCenter, k::kPadStar,       k::kPadMinus,
          k::kPadPlus}) {
      Add(w);
    }
    // Ctrl with a letter, and Ctrl-[, give the key's own scan code with the
    // control character: Ctrl-H is 2308h, while Backspace is 0E08h.
    for (int c = 'a'; c <= 'z'; ++c) {
      Add(static_cast<uint16_t>(
          (pc::key::ScanCodeOf(static_cast<uint8_t>(c)) << 8) | (c - 0x60)));
    }
    Add(0x1A1B);
    // The keypad's digits and point with Num Lock on.
    static constexpr std::array<uint8_t, 10> kPadScan = {
        0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
    for (int d = 0; d < 10; ++d) {
      Add(static_cast<uint16_t>((kPadScan[d] << 8) | ('0' + d)));
    }
    Add(0x532E);
    // Any character 01h..FFh typed with Alt on the keypad has scan code 0.
    for (int c = 1; c < 256; ++c) Add(static_cast<uint16_t>(c));
  }

  bool contains(uint16_t w) const { return valid_[w]; }

 private:
  void Add(uint16_t w) { valid_[w] = true; }
  std::array<bool, 65536> valid_{};
};

}  // namespace reliability

#endif  // RELIABILITY_FUZZ_PC_KEY_WORDS_H_
