#pragma once
// A bitmap font rasterised from a system font: each character of Font drawn white on black into
// one cell of a power-of-two glyph image (widths measured like GDI's text extents), alpha from
// intensity, uploaded as an alpha-only texture.
#include <optional>

#include "platform/fonts/Font.h"
#include "platform/fonts/RasterFont.h"
#include "text/GLBitmapFont.h"

// The smallest power-of-two size from 64 x 64 to 512 x 512 that fits (smallest area, then the
// squarer, then the first in the search order: height outer, width inner); none if none fits.
struct TTextureSize {
  int width = 0, height = 0;
};
std::optional<TTextureSize> ChooseTextureSize(const std::function<bool(int width, int height)>& fits);

class TGLWindowsBitmapFont : public TGLCustomBitmapFont {
 public:
  // White "MS Sans Serif", alpha from intensity, codes 32..125, rasterised once. Throws
  // FontNotInstalledError if the font is missing.
  TGLWindowsBitmapFont();

  // The owned font; every change releases the texture and tells the users.
  TFont& Font() { return font_; }
  void SetFont(const TFont& font) { font_.Assign(font); }

  // Rasterises Font into the glyph image, widths and rectangles. Throws BitmapFontError (and
  // sets the font to 6 points) when no texture size up to 512 x 512 holds the glyphs.
  void LoadWindowsFont();

 protected:
  void PrepareImage() override;
  bool RasterisesItself() const override { return true; }
  GLenum TextureFormat() const override { return GL_ALPHA; }

 private:
  void FontChanged();
  // Places the glyphs' cells in a width x height image; draws them when font is given. Answers
  // how many glyphs were placed.
  int LayoutCells(int width, int height, const RasterFont* font);

  TFont font_;
};
