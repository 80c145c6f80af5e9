#ifndef PANEL_FIELD_MOVES_H_
#define PANEL_FIELD_MOVES_H_

#include "panel/panel_field.h"

namespace panel {

// Moves of the input focus over a table of count fields. Indexes count from
// 0; static fields are never chosen. Each returns -1 only when the table
// has no input field at all.

int first_input_field(const PanelField* fields, int count);
int last_input_field(const PanelField* fields, int count);
// The next input field after current, wrapping to the first.
int next_input_field(const PanelField* fields, int count, int current);
// The nearest input field before current, wrapping to the last.
int previous_input_field(const PanelField* fields, int count, int current);
// The first input field after current on a row below current's; the first
// input field of the table when there is none.
int row_down(const PanelField* fields, int count, int current);
// The earliest of the input fields that share the row of the nearest input
// field above current's row (searching backwards); the last input field of
// the table when there is none.
int row_up(const PanelField* fields, int count, int current);

}  // namespace panel

#endif  // PANEL_FIELD_MOVES_H_
