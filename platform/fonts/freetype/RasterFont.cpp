/*
 * Draws and measures 8-bit Windows-1252 text with FreeType, sized the way LOGFONT's lfHeight sizes
 * a GDI font. The constructor reads the face's Windows line metrics, turns the requested height
 * into pixels per em, sets that size on the face, and scales ascent and descent to pixels. Extent
 * sums each character's rounded advance. DrawOpaque paints the visible clip opaque black, then
 * renders each glyph and merges its coverage into the grey channels.
 */
#include "platform/fonts/RasterFont.h"

#include "platform/fonts/freetype/FreeTypeFace.h"

#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>

#include "platform/fonts/FontLookup.h"
#include "platform/fonts/Windows1252.h"

namespace {

// A height of 0 becomes this: an 11-pixel em.
constexpr int kDefaultHeight = -11;

// The font's Windows line metrics in font units: OS/2's clipping box, else hhea's.
void WindowsMetrics(FT_Face face, int& ascent, int& descent) {
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  // The hhea values are used when there is no OS/2 table or its two Windows values sum to 0.
  if (os2 != nullptr && os2->usWinAscent + os2->usWinDescent > 0) {
    ascent = os2->usWinAscent;
    descent = os2->usWinDescent;
  } else {
    ascent = face->ascender;
    // FreeType's descender is negative below the baseline, so it is negated to make a positive
    // descent.
    descent = -face->descender;
  }
}

int Advance(const FreeTypeFace& face, unsigned char code) {
  // A glyph that fails to load adds no width.
  if (FT_Load_Glyph(face.Get(), face.GlyphIndex(Windows1252ToUnicode(code)), FT_LOAD_DEFAULT) != 0) return 0;
  // The advance is 26.6 fixed point, and adding 32 (half a pixel) before the shift rounds to
  // nearest: 480 (7.5 px) gives 8, and 470 gives 7.
  return static_cast<int>((face.Get()->glyph->advance.x + 32) >> 6);
}

void DrawGlyph(const FT_GlyphSlot slot, Image& image, int penX, int baseline, const PixelRect& clip) {
  const FT_Bitmap& bitmap = slot->bitmap;
  for (unsigned row = 0; row < bitmap.rows; ++row) {
    // bitmap_top is the height of the bitmap's top row above the baseline.
    const int y = baseline - slot->bitmap_top + static_cast<int>(row);
    if (y < clip.top || y >= clip.bottom) continue;
    for (unsigned column = 0; column < bitmap.width; ++column) {
      const int x = penX + slot->bitmap_left + static_cast<int>(column);
      if (x < clip.left || x >= clip.right) continue;
      const std::uint8_t coverage = bitmap.buffer[static_cast<long>(row) * bitmap.pitch + column];
      std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                                       static_cast<std::size_t>(x)) * 4];
      // Taking the maximum keeps the stronger coverage where glyphs overlap. Alpha is left as
      // DrawOpaque set it.
      p[0] = p[1] = p[2] = std::max(p[0], coverage);
    }
  }
}

}  // namespace

class RasterFont::Face : public FreeTypeFace {
 public:
  using FreeTypeFace::FreeTypeFace;
};

RasterFont::RasterFont(const std::string& name, TFontStyles style, int height)
    : face_(std::make_unique<Face>(FindFontFile(name, style))) {
  FT_Face face = face_->Get();
  int ascent = 0, descent = 0;
  WindowsMetrics(face, ascent, descent);
  // A negative height is the em in pixels. A positive height is the cell, ascent plus descent.
  if (height == 0) height = kDefaultHeight;
  const double unitsPerEm = face->units_per_EM;
  // Example of a cell height: 16 with 2048 units per em and ascent plus descent of 2400 gives
  // lround(13.65) = 14 pixels per em, never less than 1.
  pixelsPerEm_ = height < 0 ? -height : std::max(1, static_cast<int>(std::lround(height * unitsPerEm / (ascent + descent))));
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelsPerEm_));
  // The values are rounded up, so 1900 units at 14 ppem and 2048 units per em gives ceil(12.99) =
  // 13.
  ascent_ = static_cast<int>(std::ceil(ascent * pixelsPerEm_ / unitsPerEm));
  descent_ = static_cast<int>(std::ceil(descent * pixelsPerEm_ / unitsPerEm));
}

RasterFont::~RasterFont() = default;

TextExtent RasterFont::Extent(std::string_view text) const {
  // The height is the line height whatever the text, and empty text gives a width of 0.
  TextExtent extent{0, ascent_ + descent_};
  for (const char c : text) extent.cx += Advance(*face_, static_cast<unsigned char>(c));
  return extent;
}

void RasterFont::DrawOpaque(Image& image, int x, int y, const PixelRect& clip, std::string_view text) const {
  // The clip is cut to the image. If it is empty, the loops below do nothing and glyph drawing
  // touches no pixel.
  const PixelRect visible{std::max(clip.left, 0), std::max(clip.top, 0), std::min(clip.right, image.width),
                          std::min(clip.bottom, image.height)};
  for (int row = visible.top; row < visible.bottom; ++row)
    for (int column = visible.left; column < visible.right; ++column) {
      std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(row) * static_cast<std::size_t>(image.width) +
                                       static_cast<std::size_t>(column)) * 4];
      p[0] = p[1] = p[2] = 0;
      p[3] = 255;
    }
  int penX = x;
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    // A glyph that fails to load is skipped and does not move the pen.
    if (FT_Load_Glyph(face_->Get(), face_->GlyphIndex(Windows1252ToUnicode(code)), FT_LOAD_RENDER) != 0) continue;
    // y is the top of the line, so the baseline lies ascent_ pixels lower.
    DrawGlyph(face_->Get()->glyph, image, penX, y + ascent_, visible);
    penX += static_cast<int>((face_->Get()->glyph->advance.x + 32) >> 6);
  }
}
