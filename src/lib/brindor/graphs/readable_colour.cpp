// Series colours that stand out from the plot's background, by the contrast of their relative
// luminances (sRGB).
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "graphs/br_graph_p.h"

namespace br_graph_detail {

namespace {

constexpr double kLeastContrast = 3.0;

double channel(uint32_t colour, int shift) { return ((colour >> shift) & 0xFF) / 255.0; }

double linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

double luminance(double r, double g, double b) { return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b); }

double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// The colour moved the share t of the way towards target (0 black, 1 white).
uint32_t mixed(uint32_t colour, double target, double t) {
  uint32_t out = colour & 0xFFu;
  for (int shift : {24, 16, 8}) {
    const double c = channel(colour, shift) * (1 - t) + target * t;
    out |= static_cast<uint32_t>(std::lround(c * 255)) << shift;
  }
  return out;
}

double luminanceOf(uint32_t colour) { return luminance(channel(colour, 24), channel(colour, 16), channel(colour, 8)); }

}  // namespace

uint32_t readableColour(uint32_t colour, uint32_t background) {
  const double back = luminanceOf(background);
  if (contrast(luminanceOf(colour), back) >= kLeastContrast) return colour;
  const double target = back > 0.18 ? 0.0 : 1.0;
  // The least move towards the target that stands out; the target itself always does.
  double lo = 0, hi = 1;
  for (int i = 0; i < 24; i++) {
    const double t = (lo + hi) / 2;
    if (contrast(luminanceOf(mixed(colour, target, t)), back) >= kLeastContrast)
      hi = t;
    else
      lo = t;
  }
  return mixed(colour, target, hi);
}

}  // namespace br_graph_detail
