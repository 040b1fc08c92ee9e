#pragma once
// Fonts named the way the forms library named them, mapped to the installed stand-in families
// (StandInFamily: "MS Sans Serif" -> DejaVu Sans, "Arial" -> Liberation Sans...).
#include <FL/Enumerations.H>

#include <string>

#include "platform/app/PixelDensity.h"

// An FLTK font number for family in the given weight; the same number for the same request.
Fl_Font FormFont(const std::string& family, bool bold);
// The FLTK size (pixels) for the forms library's font height at the form's density: negative
// heights are character heights in designed pixels, the only kind this program uses.
inline int FontPixels(int height, int dpi) {
  const int pixels = ScaledLength(height, dpi);
  return pixels < 0 ? -pixels : pixels;
}
