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

// The colour that the PC's colour adapter shows for colour 0..15 (black,
// blue #0000AA, green, cyan, red, magenta, brown #AA5500, light grey, then
// their bright forms up to white).
Rgb PcColourRgb(int pc_colour);

// The colour of the 256-colour palette nearest to rgb among its colour
// cube and grey ramp (16..255), which terminals do not change as they
// change their first sixteen.
int NearestIndexedColour(Rgb rgb);

// The PC colour that terminal colour ansi (0..15, ANSI order) stands for:
// the inverse of AnsiColour (host/terminal/cell_style.h).
int PcColourOfAnsi(int ansi);

}  // namespace pc

#endif  // HOST_TERMINAL_PC_PALETTE_H_
