#pragma once
// A glyph's filled area in square ems, filled independently of the outline extruder by the
// system's own rasteriser (non-zero rule) at 512 pixels an em.
#include <string>

#include "platform/fonts/FontLookup.h"

double OutlineArea(const FontFile& font, char32_t codePoint);

// How far, in ems, the metrics record may round away from the geometry (an empty glyph's box
// from 0, an advance from the list's translation).
float MetricsRounding();

// Whether the system's outline call reaches characters beyond the first plane (U+1F600).
bool OutlinesBeyondTheFirstPlane();

// Why the extruded geometry cannot be checked on this system, or empty when it can.
std::string ExtrusionUncheckable();
