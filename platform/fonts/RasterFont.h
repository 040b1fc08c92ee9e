#pragma once
// A system font at a pixel size, measured and drawn the way GDI measures and draws text (on
// Windows, by GDI itself): integer (hinted) advances, a line height of ascent + descent from the
// font's Windows metrics, strings drawn from the top-left corner of their cell. Strings are 8-bit
// Windows-1252.
#include <memory>
#include <string>
#include <string_view>

#include "platform/fonts/FontStyle.h"
#include "platform/image/Image.h"

struct TextExtent {
  int cx = 0;  // pixels: the sum of the characters' advances
  int cy = 0;  // pixels: ascent + descent, whatever the string
};

// A rectangle in pixels, right and bottom exclusive.
struct PixelRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

class RasterFont {
 public:
  // height: the logical height of TFont (negative: em height, positive: cell height, 0: the
  // default -11). Throws FontNotInstalledError for a missing family.
  RasterFont(const std::string& name, TFontStyles style, int height);
  ~RasterFont();
  RasterFont(const RasterFont&) = delete;
  RasterFont& operator=(const RasterFont&) = delete;

  int PixelsPerEm() const { return pixelsPerEm_; }
  int Ascent() const { return ascent_; }
  int Descent() const { return descent_; }
  // GetTextExtentPoint32.
  TextExtent Extent(std::string_view text) const;
  // ExtTextOut with clipping and an opaque background: fills clip with opaque black, then draws
  // text in white (anti-aliased: grey levels are coverage) with its cell's top-left corner at
  // (x, y), nothing outside clip or outside the image. image: 4 channels (RGBA).
  void DrawOpaque(Image& image, int x, int y, const PixelRect& clip, std::string_view text) const;

 private:
  class Face;  // the platform's opened font

  std::unique_ptr<Face> face_;
  int pixelsPerEm_ = 0;
  int ascent_ = 0;
  int descent_ = 0;
};
