#include "pc/terminal/terminal_sequences.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include "pc/terminal/terminfo.h"

namespace pc {
namespace {

constexpr const char* kModifyOtherKeysOn = "\x1b[>4;2m";
constexpr const char* kModifyOtherKeysOff = "\x1b[>4;0m";
// Mode 1035 saved, then reset; restored from the one slot xterm keeps.
constexpr const char* kNumLockKeypadOn = "\x1b[?1035s\x1b[?1035l";
constexpr const char* kNumLockKeypadOff = "\x1b[?1035r";

}  // namespace

std::string KeypadOn(const TerminalDescription& description) {
  if (description.Capability("smkx") != nullptr) {
    return description.Bytes("smkx");
  }
  return description.ansi() ? "\x1b=" : "";
}

std::string KeypadOff(const TerminalDescription& description) {
  if (description.Capability("smkx") != nullptr) {
    return description.Bytes("rmkx");
  }
  return description.ansi() ? "\x1b>" : "";
}

std::string TakeBytes(const TerminalDescription& description, bool kitty) {
  std::string s = description.Bytes("smcup");
  // The character sets as ncurses expects them.
  s += description.Bytes("enacs");
  s += KeypadOn(description);
  s += kModifyOtherKeysOn;
  s += kNumLockKeypadOn;
  // After smcup: the kitty flags are kept for each screen apart.
  if (kitty) s += kKittyPush;
  return s;
}

std::string GiveBackBytes(const TerminalDescription& description, bool kitty,
                          bool cursor_styled, CursorPlace place) {
  std::string s = kModifyOtherKeysOff;
  s += kNumLockKeypadOff;
  // Before rmcup, on the screen they were pushed on.
  if (kitty) s += kKittyPop;
  if (cursor_styled) s += description.Bytes("Se");
  s += description.Bytes("sgr0");
  s += description.Bytes("cnorm");
  s += KeypadOff(description);
  if (description.has_alternate_screen()) {
    s += description.Bytes("rmcup");
  } else if (const char* cup = description.Capability("cup")) {
    // The screen stays, and the shell goes on from there.
    AppendUnpadded(s, tiparm(cup, place.row, place.col));
  }
  return s;
}

termios ProgramModes(const termios& shell) {
  termios t = shell;
  t.c_iflag &=
      ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | BRKINT | PARMRK);
  t.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
  t.c_lflag &= ~static_cast<tcflag_t>(ISIG | ICANON | IEXTEN | ECHO | ECHONL);
  // A key that would have been a signal flushes nothing.
  t.c_lflag |= NOFLSH;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return t;
}

}  // namespace pc
