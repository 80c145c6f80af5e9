#ifndef PANEL_FIELD_MOVES_H_
#define PANEL_FIELD_MOVES_H_

#include "panel/panel_field.h"

namespace panel {

// These functions move the input focus over a table of count fields.
// Indexes count from 0, and a static field is never chosen. Each function
// returns -1 only when the table has no input field at all.

int first_input_field(const PanelField* fields, int count);
int last_input_field(const PanelField* fields, int count);
// Returns the next input field after current, wrapping around to the first.
int next_input_field(const PanelField* fields, int count, int current);
// Returns the nearest input field before current, wrapping around to the
// last.
int previous_input_field(const PanelField* fields, int count, int current);
// Returns the first input field after current that lies on a row below the
// row of current, or the first input field of the table when there is none.
int row_down(const PanelField* fields, int count, int current);
// Searches backwards from current for the nearest input field on a row
// above the row of current, and returns the earliest of the input fields
// that share that row. Returns the last input field of the table when there
// is none.
int row_up(const PanelField* fields, int count, int current);

}  // namespace panel

#endif  // PANEL_FIELD_MOVES_H_
