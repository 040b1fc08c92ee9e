#include "platform/fonts/FontLookup.h"

#include <algorithm>
#include <cctype>

#include "platform/fonts/gdi/GdiFont.h"

namespace {

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    return std::tolower(x) == std::tolower(y);
  });
}

}  // namespace

std::string StandInFamily(const std::string& windowsName) { return windowsName; }

// GDI answers every request with some face; only one of the name asked for counts as found.
FontFile FindFontFile(const std::string& windowsName, TFontStyles style) {
  const std::string face = GdiFont(windowsName, style, 0, GdiFont::Use::kRaster).FaceName();
  if (!SameNameIgnoringCase(face, windowsName)) throw FontNotInstalledError(windowsName, windowsName);
  return {{}, 0, face, style};
}
