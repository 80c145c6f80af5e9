#ifndef PCKEYS_KEY_VIEWER_H_
#define PCKEYS_KEY_VIEWER_H_

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "pc/machine.h"

namespace pckeys {

// Screen rows of the key viewer (0-based).
inline constexpr int kTitleRow = 0;
inline constexpr int kHelpRow = 1;
inline constexpr int kKeypadHelpRow = 2;
inline constexpr int kHeaderRow = 3;
inline constexpr int kFirstKeyRow = 4;
inline constexpr int kLastKeyRow = 22;
inline constexpr int kStatusRow = 24;

// One key as the two views of INT 16h give it.
struct KeyRead {
  uint16_t extended = 0;  // INT 16h AH=10h
  // What INT 16h AH=00h gives for the same key; none where it drops it.
  std::optional<uint16_t> standard;
  // INT 16h AH=12h right after it: the extended shift flags in the high
  // byte, those of 0040:0017 in the low byte.
  uint16_t shift_flags = 0;
  friend bool operator==(const KeyRead&, const KeyRead&) = default;
};

// Waits for the next key with INT 16h AH=10h and reads it in both views.
// The AH=00h view is AH=01h's look at the same word (the two functions
// share it, and AH=01h drops what AH=00h would drop): the ring's head is
// put back on the word, AH=01h looks, and the head then moves past it.
KeyRead ReadKeyBothWays(pc::Machine& machine);

// The key viewer: reads keys with ReadKeyBothWays and shows each one on a
// new line as its number, its AH=10h word, its AH=00h word (or "none"),
// the name of the AH=10h word, the AH=12h flags and the Insert and Caps
// Lock states among them. While it runs the Ctrl-Break vector points at a
// routine that counts its calls (shown on the status row). Two Esc keys in
// a row end it, with status 0.
int RunKeyViewer(pc::Machine& machine);
// The same, and each key also goes to log as LogLine gives it, so that a
// test can read the keys back.
int RunKeyViewerLogged(pc::Machine& machine, std::FILE* log);

// One line of the list.
std::string KeyLine(int number, const KeyRead& key);
// One line of the log: the AH=10h word, the AH=00h word or "none" and the
// AH=12h flags, in hexadecimal, apart by a blank.
std::string LogLine(const KeyRead& key);

}  // namespace pckeys

#endif  // PCKEYS_KEY_VIEWER_H_
