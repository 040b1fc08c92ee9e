#pragma once
// Writes a rendered frame as an opaque RGB PNG into the test's working folder, for a person to
// look at: the frames' alpha is whatever the scene left (the sky's is 0), which would make an
// RGBA file show as transparent.
#include <string>

#include "platform/image/Image.h"

inline void WriteSnapshot(const std::string& path, const Image& rgba) { WritePngFile(path, WithoutAlpha(rgba)); }
