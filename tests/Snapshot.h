#pragma once
// Writes a rendered frame as an opaque RGB PNG into the test's working folder, for a person to
// look at: the frames' alpha is whatever the scene left (the sky's is 0), which would make an
// RGBA file show as transparent.
#include <string>

#include "platform/image/Image.h"

inline void WriteSnapshot(const std::string& path, const Image& rgba) {
  Image rgb{rgba.width, rgba.height, 3, {}};
  rgb.pixels.reserve(static_cast<std::size_t>(rgba.width) * static_cast<std::size_t>(rgba.height) * 3);
  for (std::size_t i = 0; i + 3 < rgba.pixels.size(); i += 4)
    rgb.pixels.insert(rgb.pixels.end(), rgba.pixels.begin() + static_cast<long>(i),
                      rgba.pixels.begin() + static_cast<long>(i) + 3);
  WritePngFile(path, rgb);
}
