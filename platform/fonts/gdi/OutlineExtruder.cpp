#include "platform/fonts/OutlineExtruder.h"

#include <deque>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/fonts/Windows1252.h"
#include "platform/fonts/gdi/GdiFont.h"
#include "platform/fonts/gdi/GlyphCoverage.h"

namespace {

// Outlines come at the font's design size; wglUseFontOutlinesW scales them to ems itself.
constexpr int kOutlineHeight = -2048;
constexpr char32_t kReplacementCharacter = 0xFFFD;

TGlyphMetricsFloat FromWindows(const GLYPHMETRICSFLOAT& m) {
  return {m.gmfBlackBoxX, m.gmfBlackBoxY, m.gmfptGlyphOrigin.x, m.gmfptGlyphOrigin.y, m.gmfCellIncX, m.gmfCellIncY};
}

void BuildEmptyList(GLuint list) {
  glNewList(list, GL_COMPILE);
  glEndList();
}

struct OpenFace {
  explicit OpenFace(const FontFile& fontFile)
      : family(fontFile.family), font(fontFile.family, fontFile.style, kOutlineHeight, GdiFont::Use::kOutlines) {}
  std::string family;
  GdiFont font;
};

struct GlyphSource {
  OpenFace* face;
  char32_t drawn;  // the character whose outline stands for the one asked for
  bool replacement;
};

// The font's own face, then the fallback faces opened for the characters it lacks. GDI's own
// font linking is not relied on: wglUseFontOutlinesW reads one face's outlines.
class FaceChain {
 public:
  explicit FaceChain(const FontFile& font) : font_(font) { faces_.emplace_back(font); }

  GlyphSource Find(char32_t codePoint) {
    if (const auto source = Covering(codePoint)) return *source;
    if (const auto source = Covering(kReplacementCharacter)) return {source->face, kReplacementCharacter, true};
    return {&faces_.front(), codePoint, true};  // the face's missing-glyph shape
  }

 private:
  std::optional<GlyphSource> Covering(char32_t codePoint) {
    if (HasGlyph(faces_.front().font.Dc(), codePoint)) return GlyphSource{&faces_.front(), codePoint, false};
    const std::optional<FontFile> fallback = FindFallbackFontFile(font_, codePoint);
    if (!fallback) return std::nullopt;
    return GlyphSource{&Opened(*fallback), codePoint, false};
  }
  OpenFace& Opened(const FontFile& file) {
    for (OpenFace& face : faces_)
      if (face.family == file.family) return face;
    return faces_.emplace_back(file);
  }

  FontFile font_;
  std::deque<OpenFace> faces_;  // stable addresses
};

}  // namespace

// Control characters get empty lists and no advance, as everywhere.
std::vector<BuiltGlyph> BuildGlyphLists(const FontFile& font, std::span<const GlyphRequest> glyphs, float deviation,
                                        float extrusion) {
  FaceChain faces(font);
  std::vector<BuiltGlyph> built(glyphs.size());
  for (std::size_t k = 0; k < glyphs.size(); ++k) {
    if (IsControlCharacter(glyphs[k].codePoint)) {
      BuildEmptyList(glyphs[k].list);
      continue;
    }
    const GlyphSource source = faces.Find(glyphs[k].codePoint);
    GLYPHMETRICSFLOAT metrics{};
    if (!wglUseFontOutlinesW(source.face->font.Dc(), static_cast<DWORD>(source.drawn), 1, glyphs[k].list, deviation,
                             extrusion, WGL_FONT_POLYGONS, &metrics)) {
      throw std::runtime_error("wglUseFontOutlinesW: no outline of " + CodePointName(source.drawn) + " in \"" +
                               source.face->family + "\" (Windows error " + std::to_string(GetLastError()) + ")");
    }
    built[k] = {FromWindows(metrics), source.face->family, source.replacement};
  }
  return built;
}
