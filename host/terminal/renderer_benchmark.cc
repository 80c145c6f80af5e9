// Reports, as counters, the bytes that the terminal front end's renderer
// sends to the terminal: for typing one character into a field, and for
// full redraws of an 80x25 colour screen (a form, and the worst case of a
// new colour pair in every cell). The time per iteration is ncurses' own
// work.
#include <benchmark/benchmark.h>

#include "host/terminal/testing/render_fixture.h"

namespace pc {
namespace {

using testing::FormScreen;
using testing::RenderedBytes;

void TypeOneCharacter(benchmark::State& state) {
  RenderedBytes t;
  ScreenImage s = FormScreen();
  t.renderer().Draw(s);
  t.Take();
  size_t bytes = 0;
  char c = '0';
  for (auto _ : state) {
    // One keystroke in the field at row 3 changes the cell and the cursor.
    s.cells[3 * 80 + 36] = Cell{static_cast<uint8_t>(c), 0x70};
    c = c == '9' ? '0' : static_cast<char>(c + 1);
    s.cursor_col = s.cursor_col == 36 ? 37 : 36;
    t.renderer().Draw(s);
    bytes = t.Take().size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(TypeOneCharacter);

void FullRedraw(benchmark::State& state, const ScreenImage& screen) {
  RenderedBytes t;
  size_t bytes = 0;
  for (auto _ : state) {
    // Giving the terminal back and taking it again redraws every cell.
    t.renderer().Suspend();
    t.Take();
    t.renderer().Draw(screen);
    bytes = t.Take().size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void FullRedrawOfAForm(benchmark::State& state) {
  FullRedraw(state, FormScreen());
}
BENCHMARK(FullRedrawOfAForm);

void FullRedrawEveryCellItsOwnColours(benchmark::State& state) {
  ScreenImage s = FormScreen();
  for (size_t i = 0; i < s.cells.size(); ++i) {
    s.cells[i] = Cell{static_cast<uint8_t>('A' + i % 26),
                      static_cast<uint8_t>((i * 7 + i / 80) % 128)};
  }
  FullRedraw(state, s);
}
BENCHMARK(FullRedrawEveryCellItsOwnColours);

}  // namespace
}  // namespace pc

BENCHMARK_MAIN();
