#ifndef HOST_TERMINAL_TERMINAL_SEQUENCES_H_
#define HOST_TERMINAL_TERMINAL_SEQUENCES_H_

#include <termios.h>

#include <string>

#include "host/terminal/terminal_description.h"

namespace pc {

// The one place that builds the bytes sent when the terminal is taken and
// given back. The bytes are the same whether the session sends them or a
// signal handler sends them for the session (see TerminalPort::Arm).

// The kitty keyboard protocol: the query that asks whether the terminal
// has it, the push of its flags while the terminal is taken, and the pop
// when the terminal is given back. The flags are 1 (disambiguate), 8 (all
// keys as escape codes, so that the keypad and the lock modifiers are
// reported) and 16 (the text of each key).
inline constexpr const char* kKittyQuery = "\x1b[?u";
inline constexpr const char* kKittyPush = "\x1b[>25u";
inline constexpr const char* kKittyPop = "\x1b[<u";

// KeypadOn and KeypadOff return the bytes that turn the keypad's
// application mode on and off: the description's smkx and rmkx, or DECKPAM
// and DECKPNM (ESC = and ESC >) on an ANSI terminal whose description has
// neither, such as the Linux console's.
std::string KeypadOn(const TerminalDescription& description);
std::string KeypadOff(const TerminalDescription& description);

// Returns the bytes that take the terminal. In order, they:
// - save the user's values of the DEC modes that the take changes (XTSAVE:
//   cursor keys 1, cursor blinking 12, cursor shown 25, keypad 66, and
//   xterm's keypad under Num Lock 1035);
// - switch to the alternate screen (smcup), where the terminal has one;
// - enable the character sets (enacs);
// - turn on the application keypad and cursor keys;
// - set xterm's modifyOtherKeys to level 2, so that keys with Ctrl or Alt
//   get sequences of their own;
// - reset xterm's mode 1035, without which its keypad stays numeric under
//   Num Lock whatever the keypad mode is;
// - push the kitty flags, for a terminal that speaks the protocol.
std::string TakeBytes(const TerminalDescription& description, bool kitty);

// Where the cursor is left on a terminal without an alternate screen, whose
// screen stays as it is when the terminal is given back.
struct CursorPlace {
  int row = 0;
  int col = 0;
};

// Returns the bytes that give the terminal back. They restore each mode to
// the user's value where the terminal keeps one. In order, they:
// - reset modifyOtherKeys to the user's setting (CSI > 4 m);
// - pop the kitty flags;
// - reset the cursor style to the user's if one was set (DECSCUSR 0, or the
//   description's Se where 0 is a shape of its own);
// - reset the cursor's colour (Cr) where it may have been set;
// - set the normal attributes (sgr0);
// - show the cursor (cnorm);
// - set the keypad's numeric mode;
// - switch to the normal screen (rmcup) or, without an alternate screen,
//   move the cursor to place;
// - restore the saved DEC modes (XTRESTORE) where the terminal saved them.
std::string GiveBackBytes(const TerminalDescription& description, bool kitty,
                          bool cursor_styled, CursorPlace place);

// Returns the kitty protocol's query, or "" where the query must not be
// asked: on a terminal known to lack the protocol (st even takes the query
// as "restore the cursor"). The query is followed by cursor, a sequence
// that places the cursor, so that a terminal that moves the cursor for the
// query shows it where it was.
std::string KittyQueryBytes(const TerminalDescription& description,
                            const std::string& cursor);

// Returns the line modes for while the terminal is taken, made from the
// shell's modes. Input bytes come as typed, one at a time, with no line
// editing, echo, signal keys, flow control or CR translation. Output has
// no newline translation.
termios ProgramModes(const termios& shell);

}  // namespace pc

#endif  // HOST_TERMINAL_TERMINAL_SEQUENCES_H_
