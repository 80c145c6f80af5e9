#ifndef HOST_TERMINAL_TESTING_RENDER_FIXTURE_H_
#define HOST_TERMINAL_TESTING_RENDER_FIXTURE_H_

#include <string>

#include "host/terminal/screen_image.h"
#include "host/terminal/screen_renderer.h"
#include "host/terminal/terminal_description.h"

namespace pc::testing {

// A renderer on a description of term, whose output the test takes step by
// step.
class RenderedBytes {
 public:
  explicit RenderedBytes(const char* term = "xterm-256color", int rows = 25,
                         int cols = 80)
      : description_((UseUtf8Locale(), std::string(term))),
        renderer_(description_, rows, cols) {}
  RenderedBytes(const RenderedBytes&) = delete;
  RenderedBytes& operator=(const RenderedBytes&) = delete;

  ScreenRenderer& renderer() { return renderer_; }
  TerminalDescription& description() { return description_; }

  // Returns the bytes sent since the last call.
  std::string Take() { return renderer_.TakeOutput(); }

 private:
  TerminalDescription description_;
  ScreenRenderer renderer_;
};

// Returns an 80x25 colour screen full of text, as a form shows it: a framed
// title, labels and input fields in runs of their attributes, and a status
// row.
inline ScreenImage FormScreen() {
  ScreenImage s;
  s.cells.assign(80 * 25, Cell{0x20, 0x17});
  auto put = [&](int r, int c, const std::string& text, uint8_t attr) {
    for (size_t i = 0; i < text.size() && c + i < 80; ++i) {
      s.cells[r * 80 + c + i] = Cell{static_cast<uint8_t>(text[i]), attr};
    }
  };
  std::string top(80, '\xCD'), side = "\xBA";
  top[0] = '\xC9';
  top[79] = '\xBB';
  put(0, 0, top, 0x1E);
  for (int r = 1; r < 24; ++r) {
    put(r, 0, side, 0x1E);
    put(r, 79, side, 0x1E);
  }
  top[0] = '\xC8';
  top[79] = '\xBC';
  put(24, 0, top, 0x1E);
  put(1, 30, " Configuration of the viewer ", 0x1F);
  for (int r = 3; r < 23; ++r) {
    put(r, 2, "Command " + std::to_string(r) + " runs from key ......", 0x17);
    put(r, 35, " F" + std::to_string(r % 10 + 1) + "  ", 0x70);
    put(r, 42, "colour of its text:", 0x17);
    put(r, 63, " 1F ", 0x4F);
    put(r, 68, "border ", 0x13);
    put(r, 75, " 0 ", 0x70);
  }
  put(23, 2, "F1 help   F2 check and write   F10 leave without writing", 0x1B);
  s.cursor_row = 3;
  s.cursor_col = 36;
  return s;
}

}  // namespace pc::testing

#endif  // HOST_TERMINAL_TESTING_RENDER_FIXTURE_H_
