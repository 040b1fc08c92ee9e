/*
 * Turns designed pixels into pixels at a display density.
 */
#include "platform/app/PixelDensity.h"

#include <cmath>

int ScaledLength(int designed, int dpi) {
  return static_cast<int>(std::lround(static_cast<double>(designed) * dpi / kDesignDpi));
}

TBounds ScaledBounds(const TBounds& designed, int dpi) {
  const int left = ScaledLength(designed.left, dpi);
  const int top = ScaledLength(designed.top, dpi);
  // Edges are rounded: left 5, width 5 at 144 dpi gives left 8 and right 15, so width 7, not 8.
  return {left, top, ScaledLength(designed.left + designed.width, dpi) - left,
          ScaledLength(designed.top + designed.height, dpi) - top};
}
