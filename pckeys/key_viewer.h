#ifndef PCKEYS_KEY_VIEWER_H_
#define PCKEYS_KEY_VIEWER_H_

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "pc/machine.h"

namespace pckeys {

// The screen rows of the key viewer, counted from 0.
inline constexpr int kTitleRow = 0;
inline constexpr int kHelpRow = 1;
inline constexpr int kKeypadHelpRow = 2;
inline constexpr int kHeaderRow = 3;
inline constexpr int kFirstKeyRow = 4;
inline constexpr int kLastKeyRow = 22;
inline constexpr int kStatusRow = 24;

// One key as the extended and the standard functions of INT 16h read it.
struct KeyRead {
  uint16_t extended = 0;  // INT 16h AH=10h
  // The word that INT 16h AH=00h returns for the same key, or none when
  // AH=00h drops the key.
  std::optional<uint16_t> standard;
  // The result of INT 16h AH=12h right after the key was read: the extended
  // shift flags in the high byte, and the flags at 0040:0017 in the low
  // byte.
  uint16_t shift_flags = 0;
  friend bool operator==(const KeyRead&, const KeyRead&) = default;
};

// Waits for the next key with INT 16h AH=10h and reads it both ways. The
// AH=00h value comes from AH=01h, which peeks at the same word. AH=01h
// returns a word as AH=00h does, and it drops the keys that AH=00h would
// drop. To peek, the function puts the ring's head back on the word, calls
// AH=01h and then moves the head past the word.
KeyRead ReadKeyBothWays(pc::Machine& machine);

// Runs the key viewer. It reads keys with ReadKeyBothWays and shows each
// one on a new line: its number, its AH=10h word, its AH=00h word (or
// "none"), the name of the AH=10h word, the AH=12h flags, and the Insert
// and Caps Lock states from those flags. While the viewer runs, the
// Ctrl-Break vector points at a routine that counts its calls, and the
// status row shows the count. Two Esc keys in a row end the viewer, which
// then returns 0.
int RunKeyViewer(pc::Machine& machine);
// Runs the key viewer as RunKeyViewer does, and also writes each key to log
// in the form of LogLine, so that a test can read the keys back.
int RunKeyViewerLogged(pc::Machine& machine, std::FILE* log);

// Returns the line of the list for key number `number`.
std::string KeyLine(int number, const KeyRead& key);
// Returns the line of the log for key: the AH=10h word, the AH=00h word or
// "none", and the AH=12h flags, in hexadecimal and separated by blanks.
std::string LogLine(const KeyRead& key);

}  // namespace pckeys

#endif  // PCKEYS_KEY_VIEWER_H_
