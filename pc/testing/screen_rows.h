#ifndef PC_TESTING_SCREEN_ROWS_H_
#define PC_TESTING_SCREEN_ROWS_H_

#include <string>
#include <vector>

#include "pc/machine.h"

namespace pc::testing {

// Returns row row of the shown screen, counted from 0 at the top as the BIOS
// counts, with the blanks at its right end removed (a 00h cell reads as a
// blank). Every rig's Row (row in PZTUNE's rigs) uses this function.
inline std::string ScreenRow(const Machine& machine, int row) {
  std::string text = machine.RowText(row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Returns every row of the screen, from the top, as ScreenRow gives them.
inline std::vector<std::string> ScreenRows(const Machine& machine) {
  std::vector<std::string> rows;
  for (int r = 0; r < machine.video().rows(); ++r) {
    rows.push_back(ScreenRow(machine, r));
  }
  return rows;
}

}  // namespace pc::testing

#endif  // PC_TESTING_SCREEN_ROWS_H_
