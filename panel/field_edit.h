#ifndef PANEL_FIELD_EDIT_H_
#define PANEL_FIELD_EDIT_H_

#include <cstdint>

namespace panel {

// Editing operations on the text buffer of an input field, which holds len
// characters. The position runs from 0 to len; len is the place just after
// the last character. A blank is 20h. An operation that can be refused
// returns false and then changes nothing.

// Stores c at the position and advances the position by one. The caller
// ensures that the position is below len. In insert mode, the characters
// from the position onwards first move one place to the right; the store is
// refused when the field is full, that is, when its last character is
// neither a blank nor 00h.
bool put_char(uint8_t* text, uint8_t len, uint8_t& position, uint8_t c,
              bool insert);

// Implements Backspace: moves the characters from the position onwards one
// place to the left, blanks the last character and moves the position back
// by one. Refused at position 0.
bool rub_out(uint8_t* text, uint8_t len, uint8_t& position);

// Implements Del: moves the characters after the position one place to the
// left and blanks the last character. Does nothing at position len.
void delete_char(uint8_t* text, uint8_t len, uint8_t position);

// Implements Ctrl-End: blanks the characters from the position to the end.
void clear_to_end(uint8_t* text, uint8_t len, uint8_t position);

// Returns the position that End moves to: just after the last character
// that is neither a blank nor 00h, or 0 when there is no such character.
uint8_t end_position(const uint8_t* text, uint8_t len);

}  // namespace panel

#endif  // PANEL_FIELD_EDIT_H_
