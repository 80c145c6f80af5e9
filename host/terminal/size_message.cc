/*
 * Builds the notice by wrapping two sentences separately, then as one paragraph if that takes more
 * lines than the window has. The second result is returned even if it is still too tall.
 */
#include "host/terminal/size_message.h"

#include <sstream>

namespace pc {
namespace {

// Wraps the words of text into lines of at most width characters. A word
// that is longer than width is cut.
void Wrap(const std::string& text, size_t width,
          std::vector<std::string>& lines) {
  std::istringstream words(text);
  std::string word, line;
  while (words >> word) {
    if (!line.empty() && line.size() + 1 + word.size() <= width) {
      line += ' ' + word;
      continue;
    }
    if (!line.empty()) lines.push_back(line);
    // At width 6, "terminal" gives "termin", and "al" is left to start the next line, where "is"
    // joins it.
    while (word.size() > width) {
      lines.push_back(word.substr(0, width));
      word.erase(0, width);
    }
    line = word;
  }
  if (!line.empty()) lines.push_back(line);
}

}  // namespace

std::vector<std::string> TooSmallLines(int cols, int lines, int need_cols,
                                       int need_rows) {
  const std::string sentences[] = {
      "The terminal is " + std::to_string(cols) + "x" + std::to_string(lines) +
          "; this program needs " + std::to_string(need_cols) + "x" +
          std::to_string(need_rows) + ".",
      "Enlarge the window, or press Ctrl-C to quit.",
  };
  // A width of 0 would keep the cutting loop in Wrap from ever ending.
  size_t width = cols > 0 ? static_cast<size_t>(cols) : 1;
  std::vector<std::string> out;
  for (const std::string& s : sentences) Wrap(s, width, out);
  // At 20x5, the separate sentences take 6 lines and the joined ones 5.
  if (out.size() > static_cast<size_t>(lines)) {
    out.clear();
    Wrap(sentences[0] + " " + sentences[1], width, out);
  }
  return out;
}

}  // namespace pc
