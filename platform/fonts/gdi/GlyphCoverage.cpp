/*
 * Asks GetGlyphIndicesW whether the DC's font maps a character. Characters above 0xFFFF and
 * characters marked nonexistent count as absent.
 */
#include "platform/fonts/gdi/GlyphCoverage.h"

namespace {

constexpr WORD kMissingGlyph = 0xFFFF;  // GGI_MARK_NONEXISTING_GLYPHS

}  // namespace

bool HasGlyph(HDC dc, char32_t codePoint) {
  if (codePoint > kLastOutlinedCharacter) return false;
  const auto character = static_cast<WCHAR>(codePoint);
  WORD index = kMissingGlyph;
  return GetGlyphIndicesW(dc, &character, 1, &index, GGI_MARK_NONEXISTING_GLYPHS) == 1 && index != kMissingGlyph;
}
