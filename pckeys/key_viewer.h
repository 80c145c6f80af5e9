#ifndef PCKEYS_KEY_VIEWER_H_
#define PCKEYS_KEY_VIEWER_H_

#include <cstdint>
#include <cstdio>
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

// The key viewer: reads keys with INT 16h AH=00h and shows each one on a
// new line as its number, its key word in hexadecimal, its name and the
// Insert and Caps Lock states read from 0040:0017 right after it. While
// it runs the Ctrl-Break vector points at a routine that counts its calls
// (shown on the status row). Two Esc keys in a row end it, with status 0.
int RunKeyViewer(pc::Machine& machine);
// The same, and each key word also goes to log as a line of four
// hexadecimal digits, so that a test can read the keys back.
int RunKeyViewerLogged(pc::Machine& machine, std::FILE* log);

// One line of the list: number, key word, name, Insert and Caps Lock.
std::string KeyLine(int number, uint16_t word, uint8_t keyboard_flags);

}  // namespace pckeys

#endif  // PCKEYS_KEY_VIEWER_H_
