#include "panel/field_moves.h"

namespace panel {
namespace {

// Returns the nearest input field before index, or -1 when there is none.
int input_before(const PanelField* fields, int index) {
  for (int i = index - 1; i >= 0; --i) {
    if (fields[i].is_input()) return i;
  }
  return -1;
}

// Returns the nearest input field after index, or -1 when there is none.
int input_after(const PanelField* fields, int count, int index) {
  for (int i = index + 1; i < count; ++i) {
    if (fields[i].is_input()) return i;
  }
  return -1;
}

}  // namespace

int first_input_field(const PanelField* fields, int count) {
  return input_after(fields, count, -1);
}

int last_input_field(const PanelField* fields, int count) {
  return input_before(fields, count);
}

int next_input_field(const PanelField* fields, int count, int current) {
  int next = input_after(fields, count, current);
  // With a single input field the wrap leads back to that field.
  return next >= 0 ? next : first_input_field(fields, count);
}

int previous_input_field(const PanelField* fields, int count, int current) {
  int previous = input_before(fields, current);
  return previous >= 0 ? previous : last_input_field(fields, count);
}

int row_down(const PanelField* fields, int count, int current) {
  const int row = fields[current].row;
  for (int i = input_after(fields, count, current); i >= 0;
       i = input_after(fields, count, i)) {
    if (fields[i].row > row) return i;
  }
  return first_input_field(fields, count);
}

int row_up(const PanelField* fields, int count, int current) {
  const int row = fields[current].row;
  int found = input_before(fields, current);
  // Fields on the same row or lower are passed over; the array need not be sorted by row.
  while (found >= 0 && fields[found].row >= row)
    found = input_before(fields, found);
  if (found < 0) return last_input_field(fields, count);
  const int above = fields[found].row;
  // Goes back along the run on that row: with rows 3, 3, 5, 5 and current the last, found moves
  // from the second field to the first.
  for (int i = input_before(fields, found); i >= 0 && fields[i].row == above;
       i = input_before(fields, i)) {
    found = i;
  }
  return found;
}

}  // namespace panel
