#ifndef HOST_TERMINAL_TERMINAL_SEQUENCES_H_
#define HOST_TERMINAL_TERMINAL_SEQUENCES_H_

#include <termios.h>

#include <string>

#include "host/terminal/terminal_description.h"

namespace pc {

// The one place that makes what taking the terminal and giving it back
// send: the same bytes whether the session does it or a signal handler
// does it for the session (TerminalPort::Arm).

// The kitty keyboard protocol: the query whether the terminal has it, and
// its flags pushed while the terminal is taken (1 disambiguate, 8 all keys
// as escape codes, so the keypad and the lock modifiers are reported,
// 16 the text of each key) and popped when it is given back.
inline constexpr const char* kKittyQuery = "\x1b[?u";
inline constexpr const char* kKittyPush = "\x1b[>25u";
inline constexpr const char* kKittyPop = "\x1b[<u";

// The keypad's application mode on and off: the description's smkx and
// rmkx, or DECKPAM and DECKPNM (ESC = and ESC >) on an ANSI terminal whose
// description has none, such as the Linux console's.
std::string KeypadOn(const TerminalDescription& description);
std::string KeypadOff(const TerminalDescription& description);

// Taking the terminal: the user's values of the DEC modes it changes saved
// (XTSAVE: cursor keys 1, cursor blinking 12, cursor shown 25, keypad 66,
// xterm's keypad under Num Lock 1035), the alternate screen (smcup), the
// character sets (enacs), the application keypad and cursor keys, xterm's
// modifyOtherKeys at level 2 (keys with Ctrl or Alt get sequences of their
// own), xterm's mode 1035 reset (else its keypad stays numeric under Num
// Lock whatever the keypad mode says) and, for a terminal that speaks it,
// the kitty flags pushed.
std::string TakeBytes(const TerminalDescription& description, bool kitty);

// Where the cursor is left on a terminal without an alternate screen,
// whose screen stays when it is given back.
struct CursorPlace {
  int row = 0;
  int col = 0;
};

// Giving it back, each mode to the user's value where the terminal keeps
// one: modifyOtherKeys to the user's setting (CSI > 4 m), the kitty flags
// popped, the cursor style to the user's (DECSCUSR 0, or the description's
// Se where 0 is a shape of its own) when one was set, the cursor's colour
// (Cr) where it may have been set, the normal attributes (sgr0), the
// cursor shown (cnorm), the keypad's numeric mode, then the normal screen
// (rmcup), or without one the cursor at place, and last the saved DEC
// modes restored (XTRESTORE) where the terminal saved them.
std::string GiveBackBytes(const TerminalDescription& description, bool kitty,
                          bool cursor_styled, CursorPlace place);

// The kitty protocol's query, where it may be asked: not where the
// terminal is known to lack the protocol (st even takes the query for
// "restore the cursor"); elsewhere it is followed by cursor, the cursor's
// placement, so that a terminal that moves the cursor for it shows it
// where it was. Empty where it is not asked.
std::string KittyQueryBytes(const TerminalDescription& description,
                            const std::string& cursor);

// The line modes while the terminal is taken, from the shell's: bytes as
// typed, one at a time (no line editing, echo, signal keys, flow control
// or CR translation), output without newline translation.
termios ProgramModes(const termios& shell);

}  // namespace pc

#endif  // HOST_TERMINAL_TERMINAL_SEQUENCES_H_
