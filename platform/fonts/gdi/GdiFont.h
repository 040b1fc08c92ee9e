#pragma once
// A GDI font selected into a memory device context of its own, for measuring, drawing into a DIB
// section and asking for outlines. The font's character set is ANSI_CHARSET, so the "A" calls
// read 8-bit text as Windows-1252 whatever the system's code page.
#include <windows.h>

#include <string>

#include "platform/fonts/FontStyle.h"

class GdiFont {
 public:
  // Text for the screen (anti-aliased) or outlines (TrueType faces preferred).
  enum class Use { kRaster, kOutlines };

  // height: LOGFONT's lfHeight (negative: em height in pixels, positive: cell height). Throws
  // std::runtime_error naming the face when GDI makes no font or device context.
  GdiFont(const std::string& face, TFontStyles style, int height, Use use);
  ~GdiFont();
  GdiFont(const GdiFont&) = delete;
  GdiFont& operator=(const GdiFont&) = delete;

  HDC Dc() const { return dc_; }
  // The face GDI chose for the request (GetTextFaceA): another one when the face is missing.
  std::string FaceName() const;
  TEXTMETRICA Metrics() const;

 private:
  HDC dc_ = nullptr;
  HFONT font_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};
