#pragma once
// Fonts named the way the forms library named them, mapped to the installed stand-in families
// (StandInFamily: "MS Sans Serif" -> DejaVu Sans, "Arial" -> Liberation Sans...).
#include <FL/Enumerations.H>

#include <string>

// An FLTK font number for family in the given weight; the same number for the same request.
Fl_Font FormFont(const std::string& family, bool bold);
// The FLTK size (pixels) for the forms library's font height: negative heights are character
// heights in pixels, the only kind this program uses.
inline int FontPixels(int height) { return height < 0 ? -height : height; }
