#include "platform/fonts/RasterFont.h"

#include <algorithm>
#include <stdexcept>

#include "platform/fonts/FontLookup.h"
#include "platform/fonts/gdi/GdiFont.h"

namespace {

constexpr int kDefaultHeight = -11;

// A top-down 32-bit DIB section of width x height pixels, selected into dc while it lives.
class DibSection {
 public:
  DibSection(HDC dc, int width, int height) : dc_(dc) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // negative: the first row is the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap_ == nullptr) {
      throw std::runtime_error("GDI: no DIB section of " + std::to_string(width) + " x " + std::to_string(height));
    }
    bits_ = static_cast<const std::uint8_t*>(bits);
    previous_ = SelectObject(dc, bitmap_);
  }
  ~DibSection() {
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
  }
  DibSection(const DibSection&) = delete;
  DibSection& operator=(const DibSection&) = delete;

  // Blue, green, red and an unused byte a pixel, rows top to bottom, no padding.
  const std::uint8_t* Bits() const { return bits_; }

 private:
  HDC dc_;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  const std::uint8_t* bits_ = nullptr;
};

}  // namespace

class RasterFont::Face : public GdiFont {
 public:
  using GdiFont::GdiFont;
};

// Looked up first, so that a missing face is the same error as on every platform.
RasterFont::RasterFont(const std::string& name, TFontStyles style, int height)
    : face_(std::make_unique<Face>(FindFontFile(name, style).family, style, height == 0 ? kDefaultHeight : height,
                                   GdiFont::Use::kRaster)) {
  const TEXTMETRICA metrics = face_->Metrics();
  pixelsPerEm_ = metrics.tmHeight - metrics.tmInternalLeading;
  ascent_ = metrics.tmAscent;
  descent_ = metrics.tmDescent;
}

RasterFont::~RasterFont() = default;

TextExtent RasterFont::Extent(std::string_view text) const {
  SIZE size{};
  GetTextExtentPoint32A(face_->Dc(), text.data(), static_cast<int>(text.size()), &size);
  return {size.cx, ascent_ + descent_};
}

// GDI draws into a DIB section as large as the visible part of the clip, which is then copied
// over the image; grey levels are the glyphs' coverage, as anti-aliased white on black gives.
void RasterFont::DrawOpaque(Image& image, int x, int y, const PixelRect& clip, std::string_view text) const {
  const PixelRect visible{std::max(clip.left, 0), std::max(clip.top, 0), std::min(clip.right, image.width),
                          std::min(clip.bottom, image.height)};
  const int width = visible.right - visible.left, height = visible.bottom - visible.top;
  if (width <= 0 || height <= 0) return;
  HDC dc = face_->Dc();
  const DibSection dib(dc, width, height);
  SetTextColor(dc, RGB(255, 255, 255));
  SetBkColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, OPAQUE);
  SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  const RECT cell{0, 0, width, height};
  ExtTextOutA(dc, x - visible.left, y - visible.top, ETO_OPAQUE | ETO_CLIPPED, &cell, text.data(),
              static_cast<UINT>(text.size()), nullptr);
  GdiFlush();
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column) {
      const std::uint8_t* bgr = dib.Bits() + (static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                                               static_cast<std::size_t>(column)) * 4;
      std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(visible.top + row) * static_cast<std::size_t>(image.width) +
                                       static_cast<std::size_t>(visible.left + column)) * 4];
      p[0] = p[1] = p[2] = std::max({bgr[0], bgr[1], bgr[2]});
      p[3] = 255;
    }
}
