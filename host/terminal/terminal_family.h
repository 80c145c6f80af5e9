#ifndef HOST_TERMINAL_TERMINAL_FAMILY_H_
#define HOST_TERMINAL_TERMINAL_FAMILY_H_

#include <string_view>

namespace pc {

// The behaviours that set a family of terminals apart and that their
// terminfo description does not tell. The family is known by the name of
// the terminal type, which is TERM up to its first - or . (so
// rxvt-unicode-256color is rxvt, and st-256color is st). Each member is
// one behaviour; it is false for every terminal that its comment does not
// name.
struct TerminalFamily {
  // In application mode, the keypad sends the positions of its keys (SS3 p
  // to y, SS3 n) whatever the terminal's Num Lock state is, so the PC's Num
  // Lock decides between the digit and the cursor key: rxvt, mlterm, st.
  bool keypad_positions = false;
  // The keypad's Enter sends LF: alacritty.
  bool line_feed_is_pad_enter = false;
  // The terminal is known not to speak the kitty keyboard protocol, so it
  // is not asked whether it does. st even reads the query (CSI ? u) as a
  // request to restore the cursor. Set for rxvt, st and the Linux console.
  bool without_kitty_protocol = false;
  // The terminal draws the cursor in the default foreground whatever the
  // colours of its cell, so it may not show on the PC's black, and a colour
  // set for it (OSC 12) cannot be reset. The screen therefore marks the
  // cursor's cell itself. Set for rxvt.
  bool cursor_in_default_colours = false;
  // DECSCUSR 0 gives a blinking block, not the user's cursor style, so the
  // reset string of the description (Se) restores the cursor instead. Set
  // for st.
  bool cursor_style_zero_is_a_shape = false;
};

TerminalFamily FamilyOf(std::string_view type);

}  // namespace pc

#endif  // HOST_TERMINAL_TERMINAL_FAMILY_H_
