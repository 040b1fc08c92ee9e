#pragma once
// Pixel checks and plain drawing for the offscreen context's tests, in unit-square coordinates.
#include "platform/gl/GLEntryPoints.h"

#include <array>
#include <cstdint>

#include "platform/image/Image.h"

namespace offscreen_pixels {

using Rgba = std::array<std::uint8_t, 4>;

inline Rgba PixelAt(const Image& image, int x, int y) {
  const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 4;
  return {image.pixels[at], image.pixels[at + 1], image.pixels[at + 2], image.pixels[at + 3]};
}

// Counts pixels unlike expected, so one failure reports the extent rather than every pixel.
inline int PixelsOtherThan(const Image& image, Rgba expected, int firstRow = 0, int endRow = -1) {
  if (endRow < 0) endRow = image.height;
  int count = 0;
  for (int y = firstRow; y < endRow; ++y) {
    for (int x = 0; x < image.width; ++x) count += PixelAt(image, x, y) != expected;
  }
  return count;
}

inline void ClearTo(Rgba colour) {
  glClearColor(colour[0] / 255.0f, colour[1] / 255.0f, colour[2] / 255.0f, colour[3] / 255.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// Unit-square coordinates: x and y from -1 to 1 cover the framebuffer.
inline void UseIdentityTransforms() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

inline void DrawRectangle(float left, float bottom, float right, float top, Rgba colour, float z = 0) {
  glColor4ub(colour[0], colour[1], colour[2], colour[3]);
  glBegin(GL_QUADS);
  glVertex3f(left, bottom, z);
  glVertex3f(right, bottom, z);
  glVertex3f(right, top, z);
  glVertex3f(left, top, z);
  glEnd();
}

constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};

}  // namespace offscreen_pixels
