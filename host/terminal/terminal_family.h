#ifndef HOST_TERMINAL_TERMINAL_FAMILY_H_
#define HOST_TERMINAL_TERMINAL_FAMILY_H_

#include <string_view>

namespace pc {

// What sets a family of terminals apart where their terminfo description
// does not tell, known by the name of the type (TERM up to its first - or
// .: rxvt-unicode-256color is rxvt, st-256color st). Each member is one
// behaviour, false for every terminal not named.
struct TerminalFamily {
  // In application mode the keypad sends its keys' positions (SS3 p to y,
  // SS3 n) whatever the terminal's Num Lock says, so the PC's Num Lock
  // decides between the digit and the cursor key: rxvt, mlterm, st.
  bool keypad_positions = false;
  // The keypad's Enter sends LF: alacritty.
  bool line_feed_is_pad_enter = false;
  // Known not to speak the kitty keyboard protocol, so it is not asked;
  // st even reads the query (CSI ? u) as restoring the cursor: rxvt, st,
  // the Linux console.
  bool without_kitty_protocol = false;
  // The cursor is drawn in the default foreground whatever the colours of
  // its cell, so on the PC's black it may not show, and the colour set for
  // it (OSC 12) cannot be taken back: the screen marks the cursor's cell
  // itself: rxvt.
  bool cursor_in_default_colours = false;
  // DECSCUSR 0 is a blinking block, not the user's cursor style: its
  // description's reset (Se) gives the cursor back: st.
  bool cursor_style_zero_is_a_shape = false;
};

TerminalFamily FamilyOf(std::string_view type);

}  // namespace pc

#endif  // HOST_TERMINAL_TERMINAL_FAMILY_H_
