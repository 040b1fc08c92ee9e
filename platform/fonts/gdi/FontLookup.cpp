#include "platform/fonts/FontLookup.h"

std::string StandInFamily(const std::string& windowsName) { return windowsName; }

// GDI answers every request with a face: the one asked for, or the one the system substitutes
// for it (a localised Windows, one without the old bitmap fonts, Wine). Each font made from the
// name takes what GDI gives for its use, so no face is missing here.
FontFile FindFontFile(const std::string& windowsName, TFontStyles style) { return {{}, 0, windowsName, style}; }
