#ifndef HOST_TERMINAL_PC_PALETTE_H_
#define HOST_TERMINAL_PC_PALETTE_H_

#include <cstdint>

namespace pc {

// A colour by its red, green and blue intensities.
struct Rgb {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Returns the colour that the PC's colour adapter shows for colour 0..15:
// black, blue #0000AA, green, cyan, red, magenta, brown #AA5500 and light
// grey, followed by their bright forms up to white.
Rgb PcColourRgb(int pc_colour);

// Returns the colour of the 256-colour palette that is nearest to rgb,
// among the palette's colour cube and grey ramp (16..255). Terminals do not
// change these colours when they change their first sixteen.
int NearestIndexedColour(Rgb rgb);

// Returns the PC colour that terminal colour ansi (0..15, in ANSI order)
// stands for. It is the inverse of AnsiColour (host/terminal/cell_style.h).
int PcColourOfAnsi(int ansi);

}  // namespace pc

#endif  // HOST_TERMINAL_PC_PALETTE_H_
