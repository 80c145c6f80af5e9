/*
 * Sets behaviour flags by comparing the shortened terminal type, whole and case-sensitively, with
 * fixed names.
 */
#include "host/terminal/terminal_family.h"

namespace pc {

TerminalFamily FamilyOf(std::string_view type) {
  // Without a - or ., find_first_of gives npos and substr keeps the whole string, as for mlterm.
  const std::string_view name = type.substr(0, type.find_first_of("-."));
  TerminalFamily f;
  if (name == "rxvt" || name == "urxvt") {
    f.keypad_positions = true;
    f.without_kitty_protocol = true;
    f.cursor_in_default_colours = true;
  } else if (name == "st" || name == "stterm") {
    f.keypad_positions = true;
    f.without_kitty_protocol = true;
    f.cursor_style_zero_is_a_shape = true;
  } else if (name == "mlterm") {
    f.keypad_positions = true;
  } else if (name == "alacritty") {
    f.line_feed_is_pad_enter = true;
  } else if (name == "linux") {
    f.without_kitty_protocol = true;
  }
  // An unlisted or empty name gets here with every flag false.
  return f;
}

}  // namespace pc
