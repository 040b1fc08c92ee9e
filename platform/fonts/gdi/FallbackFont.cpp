#include "platform/fonts/FontLookup.h"

#include "platform/fonts/gdi/GdiFont.h"
#include "platform/fonts/gdi/GlyphCoverage.h"

namespace {

// Faces with many scripts, in the order they are tried: Windows' own (emoji last among them),
// then ones a user or Wine's host system may have.
constexpr const char* kFallbackFaces[] = {
    "Segoe UI",    "Segoe UI Symbol", "Segoe UI Emoji", "Arial Unicode MS", "Microsoft Sans Serif", "Tahoma",
    "Lucida Sans Unicode", "DejaVu Sans", "Noto Sans", "Symbola",
};

}  // namespace

// GDI gives some face for every name; what counts is whether the face it gave has the glyph.
std::optional<FontFile> FindFallbackFontFile(const FontFile& font, char32_t codePoint) {
  for (const char* name : kFallbackFaces) {
    const GdiFont candidate(name, font.style, 0, GdiFont::Use::kOutlines);
    if (HasGlyph(candidate.Dc(), codePoint)) return FontFile{{}, 0, candidate.FaceName(), font.style};
  }
  return std::nullopt;
}
