/*
 * Owns a GDI font and a memory device context with that font selected, for measuring and outlines.
 * The constructor makes the font first, then the DC. The destructor reselects the DC's previous
 * object before deleting the DC and the font.
 */
#include "platform/fonts/gdi/GdiFont.h"

#include <stdexcept>

GdiFont::GdiFont(const std::string& face, TFontStyles style, int height, Use use) {
  const bool outlines = use == Use::kOutlines;
  font_ = CreateFontA(height, 0, 0, 0, (style & fsBold) != 0 ? FW_BOLD : FW_NORMAL, (style & fsItalic) != 0,
                      (style & fsUnderline) != 0, (style & fsStrikeOut) != 0, ANSI_CHARSET,
                      outlines ? OUT_TT_PRECIS : OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      outlines ? DEFAULT_QUALITY : ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str());
  if (font_ == nullptr) throw std::runtime_error("GDI: CreateFontA cannot make the font \"" + face + "\"");
  dc_ = CreateCompatibleDC(nullptr);
  if (dc_ == nullptr) {
    // The destructor does not run when the constructor throws, so the font made above is freed
    // here.
    DeleteObject(font_);
    throw std::runtime_error("GDI: no memory device context for the font \"" + face + "\"");
  }
  previous_ = SelectObject(dc_, font_);
}

GdiFont::~GdiFont() {
  // The font is taken out of the DC before the font is deleted.
  SelectObject(dc_, previous_);
  DeleteDC(dc_);
  DeleteObject(font_);
}

std::string GdiFont::FaceName() const {
  // Zero-filled, so a failed GetTextFaceA returns an empty name.
  char name[LF_FACESIZE] = {};
  GetTextFaceA(dc_, LF_FACESIZE, name);
  return name;
}

TEXTMETRICA GdiFont::Metrics() const {
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc_, &metrics);
  return metrics;
}
