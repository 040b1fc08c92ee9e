// GDI fills the outline: GetGlyphOutlineW's 65-level grey bitmap.
#include "tests/platform/fonts/ReferenceOutline.h"

#include <vector>

#include "platform/fonts/gdi/GdiFont.h"

namespace {

// Wine's ntdll exports its version; Windows' does not.
bool UnderWine() {
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace

double OutlineArea(const FontFile& font, char32_t codePoint) {
  constexpr int kPixelsPerEm = 512;
  constexpr double kFullCoverage = 64;
  const GdiFont face(font.family, font.style, -kPixelsPerEm, GdiFont::Use::kOutlines);
  const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  GLYPHMETRICS metrics{};
  const DWORD size = GetGlyphOutlineW(face.Dc(), codePoint, GGO_GRAY8_BITMAP, &metrics, 0, nullptr, &identity);
  if (size == GDI_ERROR || size == 0) return 0;
  std::vector<unsigned char> pixels(size);
  GetGlyphOutlineW(face.Dc(), codePoint, GGO_GRAY8_BITMAP, &metrics, size, pixels.data(), &identity);
  double covered = 0;
  for (unsigned char p : pixels) covered += p / kFullCoverage;
  return covered / (static_cast<double>(kPixelsPerEm) * kPixelsPerEm);
}

// GDI gives an empty glyph a box of a design unit or so, and Wine's lists advance by a
// rounded amount: two design units of a font with 2048 an em.
float MetricsRounding() { return 2.0f / 2048; }

// wglUseFontOutlinesW takes 16-bit characters.
bool OutlinesBeyondTheFirstPlane() { return false; }

std::string ExtrusionUncheckable() {
  if (!UnderWine()) return {};
  return "Wine's wglUseFontOutlines draws the front faces only, whatever the extrusion, and a display-list "
         "call after reading its curved glyphs back through feedback mode never returns";
}
