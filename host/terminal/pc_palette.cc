#include "host/terminal/pc_palette.h"

#include "pc/assert.h"

namespace pc {
namespace {

// The levels of the 256-colour palette's 6x6x6 colour cube (16..231).
constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

int Distance(Rgb a, int r, int g, int b) {
  const int dr = a.r - r, dg = a.g - g, db = a.b - b;
  return dr * dr + dg * dg + db * db;
}

}  // namespace

Rgb PcColourRgb(int pc_colour) {
  DOSUTILS_ASSERT(pc_colour >= 0 && pc_colour <= 15);
  // Each of red, green and blue is at two thirds. The bright half adds a
  // third to all three, and brown is yellow with its green halved.
  const uint8_t base = 0xAA;
  const uint8_t third = (pc_colour & 8) != 0 ? 0x55 : 0;
  auto level = [&](int bit) {
    return static_cast<uint8_t>(((pc_colour & bit) != 0 ? base : 0) + third);
  };
  Rgb rgb{level(4), level(2), level(1)};
  if (pc_colour == 6) rgb.g = 0x55;
  return rgb;
}

int NearestIndexedColour(Rgb rgb) {
  int best = 16;
  int best_distance = 1 << 30;
  for (int r = 0; r < 6; ++r) {
    for (int g = 0; g < 6; ++g) {
      for (int b = 0; b < 6; ++b) {
        int d = Distance(rgb, kCubeLevels[r], kCubeLevels[g], kCubeLevels[b]);
        if (d < best_distance) {
          best_distance = d;
          best = 16 + 36 * r + 6 * g + b;
        }
      }
    }
  }
  for (int i = 0; i < 24; ++i) {
    const int level = 8 + 10 * i;
    int d = Distance(rgb, level, level, level);
    if (d < best_distance) {
      best_distance = d;
      best = 232 + i;
    }
  }
  return best;
}

int PcColourOfAnsi(int ansi) {
  DOSUTILS_ASSERT(ansi >= 0 && ansi <= 15);
  // ANSI order: black, red, green, yellow, blue, magenta, cyan, white.
  static constexpr int kPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kPc[ansi & 7] + (ansi & 8);
}

}  // namespace pc
