/*
 * Rasterises the owned font into an RGBA glyph image, plus per-code widths and texture rectangles,
 * for TGLCustomBitmapFont. LoadWindowsFont measures the cell and glyph sizes over the set ranges
 * and has ChooseTextureSize probe sizes through a counting pass of LayoutCells. It then allocates
 * the image and runs LayoutCells again with the font, this time to draw. A change to font_
 * releases the texture and invalidates the users.
 */
#include "text/GLWindowsBitmapFont.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

constexpr int kTextureSides[] = {64, 128, 256, 512};
constexpr std::uint32_t kWhite = 0x00FFFFFF;
constexpr int kFallbackPoints = 6;

}  // namespace

// The smallest fitting area wins, then the smaller |width - height|, then the size found first. If
// 128 x 64 and 64 x 128 both fit, 128 x 64 wins, because it is tried first at height 64.
std::optional<TTextureSize> ChooseTextureSize(const std::function<bool(int width, int height)>& fits) {
  std::optional<TTextureSize> best;
  for (const int height : kTextureSides)
    for (const int width : kTextureSides) {
      if (!fits(width, height)) continue;
      const int area = width * height, bestArea = best ? best->width * best->height : 0;
      if (!best || area < bestArea ||
          (area == bestArea && std::abs(width - height) < std::abs(best->width - best->height)))
        best = TTextureSize{width, height};
    }
  return best;
}

TGLWindowsBitmapFont::TGLWindowsBitmapFont() {
  font_.SetColor(kWhite);
  font_.SetOnChange([this] { FontChanged(); });
  SetGlyphsAlpha(tiaAlphaFromIntensity);
  // Ranges must be set before LoadWindowsFont, which measures only the codes inside them.
  SetRanges({TBitmapFontRange(32, 125)});
  LoadWindowsFont();
}

void TGLWindowsBitmapFont::FontChanged() {
  ReleaseTexture();
  InvalidateUsers();
}

void TGLWindowsBitmapFont::PrepareImage() {
  if (Glyphs().width > 0) LoadWindowsFont();
  TGLCustomBitmapFont::PrepareImage();
}

void TGLWindowsBitmapFont::LoadWindowsFont() {
  InvalidateUsers();
  // The font's colour plays no part: the glyphs are drawn white, for alpha from intensity.
  const RasterFont font(font_.Name(), font_.Style(), font_.Height());
  int charWidth = std::max({font.Extent("M").cx, font.Extent("W").cx, font.Extent("_").cx}) + 2;
  const int charHeight = font.Extent("\"_pI|,").cy + 2;
  int italicCorrection = 0;
  if ((font_.Style() & fsItalic) != 0) {
    // Italic adds a third of the width. A charWidth of 12 gives a correction of -4 and cells 16
    // wide, and each glyph width below grows by 4.
    italicCorrection = -(charWidth / 3);
    charWidth -= italicCorrection;
  }
  SetMetrics(charWidth, charHeight, italicCorrection);
  std::array<int, 256>& widths = Widths();
  // Codes outside every range stay 0 and get no cell in LayoutCells.
  widths.fill(0);
  for (const TBitmapFontRange& range : Ranges())
    for (int code = range.StartASCII(); code <= range.StopASCII(); ++code)
      widths[static_cast<std::size_t>(code)] =
          font.Extent(std::string(1, static_cast<char>(code))).cx - italicCorrection;

  const int glyphCount = GlyphCount();
  const std::optional<TTextureSize> size =
      ChooseTextureSize([&](int width, int height) { return LayoutCells(width, height, nullptr) == glyphCount; });
  if (!size) {
    font_.SetSize(kFallbackPoints);
    throw BitmapFontError("Characters are too large or too many. Unable to create font texture.");
  }
  Image& glyphs = MutableGlyphs();
  glyphs = Image{size->width, size->height, 4,
                 std::vector<std::uint8_t>(static_cast<std::size_t>(size->width) * static_cast<std::size_t>(size->height) * 4)};
  for (std::size_t i = 3; i < glyphs.pixels.size(); i += 4) glyphs.pixels[i] = 255;
  LayoutCells(size->width, size->height, &font);
}

// A cell is the glyph's width plus a pixel each side, CharHeight high; a row ends where the next
// glyph would not fit, and a glyph that needs a row below the image is not placed.
int TGLWindowsBitmapFont::LayoutCells(int width, int height, const RasterFont* font) {
  const std::array<int, 256>& widths = Widths();
  const int cellHeight = CharHeight();
  const auto w = static_cast<float>(width), h = static_cast<float>(height);
  int x = 0, y = 0, count = 0;
  for (int code = 0; code < 256; ++code) {
    const int glyphWidth = widths[static_cast<std::size_t>(code)];
    if (glyphWidth <= 0) continue;
    if (font != nullptr) {
      const auto left = static_cast<float>(x), top = static_cast<float>(y);
      // Each rectangle is inset by 0.05 pixel, with v flipped so that row 0 is near 1. For left 0,
      // glyph width 8 and w 64, u runs from 1.05/64 to 8.95/64.
      Rectangles()[static_cast<std::size_t>(code)] = {
          (left + 1.05f) / w, (h - (top + 0.05f)) / h, (left + static_cast<float>(glyphWidth) + 2 - 1.05f) / w,
          (h - (top + static_cast<float>(cellHeight) - 0.05f)) / h};
      const char twoCharacters[] = {static_cast<char>(code), ' '};
      font->DrawOpaque(MutableGlyphs(), x + 1, y + 1, {x, y, x + glyphWidth + 2, y + cellHeight},
                       std::string_view(twoCharacters, 2));
    }
    // The row wraps when the next code's cell would overrun it. The break skips ++count, so a pass
    // that reaches the break never returns glyphCount.
    if (code < 255 && x + glyphWidth + 2 + widths[static_cast<std::size_t>(code) + 1] + 2 > width) {
      x = 0;
      y += cellHeight;
      if (y + cellHeight > height) break;
    } else {
      x += glyphWidth + 2;
    }
    ++count;
  }
  return count;
}
