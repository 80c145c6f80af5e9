#ifndef HOST_TERMINAL_SIZE_MESSAGE_H_
#define HOST_TERMINAL_SIZE_MESSAGE_H_

#include <string>
#include <vector>

namespace pc {

// Returns the lines shown instead of the screen while the terminal (cols x
// lines) is smaller than the screen (need_cols x need_rows). They say what
// is wrong and how to go on, wrapped at spaces to fit the width. Each
// sentence starts a line of its own where the height allows.
std::vector<std::string> TooSmallLines(int cols, int lines, int need_cols,
                                       int need_rows);

}  // namespace pc

#endif  // HOST_TERMINAL_SIZE_MESSAGE_H_
