#include "host/terminal/terminal_sequences.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include "host/terminal/terminfo.h"

namespace pc {
namespace {

constexpr const char* kModifyOtherKeysOn = "\x1b[>4;2m";
// Resets modifyOtherKeys to the level of the terminal's own setting.
constexpr const char* kModifyOtherKeysReset = "\x1b[>4m";
// Save and restore the values of the DEC private modes that the session
// changes (XTSAVE and XTRESTORE; xterm keeps one slot for each mode).
constexpr const char* kSaveModes = "\x1b[?1;12;25;66;1035s";
constexpr const char* kRestoreModes = "\x1b[?1;12;25;66;1035r";
constexpr const char* kNumLockKeypadOff = "\x1b[?1035l";
// DECSCUSR 0: the terminal's default cursor style, which the user sets.
constexpr const char* kCursorStyleReset = "\x1b[0 q";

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
  std::string s = kSaveModes;
  if (description.has_alternate_screen()) s += description.Bytes("smcup");
  // Sets up the character sets as ncurses expects them.
  s += description.Bytes("enacs");
  s += KeypadOn(description);
  s += kModifyOtherKeysOn;
  s += kNumLockKeypadOff;
  // This comes after smcup, since the kitty flags are kept separately for
  // each screen.
  if (kitty) s += kKittyPush;
  return s;
}

std::string GiveBackBytes(const TerminalDescription& description, bool kitty,
                          bool cursor_styled, CursorPlace place) {
  std::string s = kModifyOtherKeysReset;
  // This comes before rmcup, on the screen where the flags were pushed.
  if (kitty) s += kKittyPop;
  if (cursor_styled && description.Capability("Ss") != nullptr) {
    s += description.family().cursor_style_zero_is_a_shape
             ? description.Bytes("Se")
             : std::string(kCursorStyleReset);
  }
  if (description.SetsCursorColour()) s += description.Bytes("Cr");
  s += description.Bytes("sgr0");
  s += description.Bytes("cnorm");
  s += KeypadOff(description);
  if (description.has_alternate_screen()) {
    s += description.Bytes("rmcup");
  } else if (const char* cup = description.Capability("cup")) {
    // The screen stays, and the shell continues from there.
    AppendUnpadded(s, tiparm(cup, place.row, place.col));
  }
  s += kRestoreModes;
  return s;
}

std::string KittyQueryBytes(const TerminalDescription& description,
                            const std::string& cursor) {
  if (description.family().without_kitty_protocol || description.gnu_screen()) {
    return "";
  }
  return kKittyQuery + cursor;
}

termios ProgramModes(const termios& shell) {
  termios t = shell;
  t.c_iflag &=
      ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | BRKINT | PARMRK);
  t.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
  t.c_lflag &= ~static_cast<tcflag_t>(ISIG | ICANON | IEXTEN | ECHO | ECHONL);
  // A key that would have raised a signal does not flush the queues.
  t.c_lflag |= NOFLSH;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return t;
}

}  // namespace pc
