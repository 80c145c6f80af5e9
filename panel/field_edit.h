#ifndef PANEL_FIELD_EDIT_H_
#define PANEL_FIELD_EDIT_H_

#include <cstdint>

namespace panel {

// Edits of an input field's buffer of len characters; position runs from 0
// to len (len: just after the last character). Blanks are 20h. The
// operations that can be refused return false and then change nothing.

// Stores c at the position and moves it on by one; the caller has made sure
// the position is below len. In insert mode the characters from the
// position on move one place right, and a field whose last character is
// neither a blank nor 00h is full: refused.
bool put_char(uint8_t* text, uint8_t len, uint8_t& position, uint8_t c,
              bool insert);

// Backspace: the characters from the position on move one place left, the
// last becomes a blank, the position goes back by one. Refused at 0.
bool rub_out(uint8_t* text, uint8_t len, uint8_t& position);

// Del: the characters after the position move one place left and the last
// becomes a blank; nothing happens at position len.
void delete_char(uint8_t* text, uint8_t len, uint8_t position);

// Ctrl-End: blanks from the position to the end.
void clear_to_end(uint8_t* text, uint8_t len, uint8_t position);

// End: just after the last character that is neither a blank nor 00h; 0
// when there is none.
uint8_t end_position(const uint8_t* text, uint8_t len);

}  // namespace panel

#endif  // PANEL_FIELD_EDIT_H_
