#include "platform/fonts/OutlineExtruder.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/fonts/Windows1252.h"
#include "platform/fonts/gdi/GdiFont.h"

namespace {

// Outlines come at the font's design size; wglUseFontOutlinesA scales them to ems itself.
constexpr int kOutlineHeight = -2048;

TGlyphMetricsFloat FromWindows(const GLYPHMETRICSFLOAT& m) {
  return {m.gmfBlackBoxX, m.gmfBlackBoxY, m.gmfptGlyphOrigin.x, m.gmfptGlyphOrigin.y, m.gmfCellIncX, m.gmfCellIncY};
}

bool IsControlCode(int code) { return IsControlCharacter(Windows1252ToUnicode(static_cast<unsigned char>(code))); }

void BuildEmptyList(GLuint list) {
  glNewList(list, GL_COMPILE);
  glEndList();
}

}  // namespace

// Control codes get empty lists and no advance, as everywhere; each run of drawable codes between
// them is one wglUseFontOutlinesA call.
void BuildGlyphLists(const FontFile& font, int first, int count, GLuint listBase, float deviation, float extrusion,
                     TGlyphMetricsFloat* metrics) {
  const GdiFont face(font.family, font.style, kOutlineHeight, GdiFont::Use::kOutlines);
  std::vector<GLYPHMETRICSFLOAT> windowsMetrics(static_cast<std::size_t>(count));
  for (int k = 0; k < count;) {
    if (IsControlCode(first + k)) {
      BuildEmptyList(listBase + static_cast<GLuint>(k));
      metrics[k++] = TGlyphMetricsFloat{};
      continue;
    }
    int end = k;
    while (end < count && !IsControlCode(first + end)) ++end;
    if (!wglUseFontOutlinesA(face.Dc(), static_cast<DWORD>(first + k), static_cast<DWORD>(end - k),
                             listBase + static_cast<GLuint>(k), deviation, extrusion, WGL_FONT_POLYGONS,
                             &windowsMetrics[static_cast<std::size_t>(k)])) {
      throw std::runtime_error("wglUseFontOutlinesA: no outlines of codes " + std::to_string(first + k) + ".." +
                               std::to_string(first + end - 1) + " in \"" + font.family + "\" (Windows error " +
                               std::to_string(GetLastError()) + ")");
    }
    for (; k < end; ++k) metrics[k] = FromWindows(windowsMetrics[static_cast<std::size_t>(k)]);
  }
}
