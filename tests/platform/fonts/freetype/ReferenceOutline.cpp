// FreeType fills the outline.
#include "tests/platform/fonts/ReferenceOutline.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <vector>

#include "platform/fonts/freetype/FreeTypeFace.h"

// Loads the glyph unscaled and unhinted, and scales it to 512 pixels an em in 26.6 fixed point. It
// then fills it into a grey bitmap two ems on a side and sums the coverage. Dividing by 512
// squared turns covered pixels into square ems.
double OutlineArea(const FontFile& font, char32_t codePoint) {
  constexpr int kPixelsPerEm = 512;
  FreeTypeFace face(font);
  FT_Load_Glyph(face.Get(), face.GlyphIndex(codePoint), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING);
  FT_Outline& outline = face.Get()->glyph->outline;
  // Font units to 26.6 pixels, then clear of the bitmap's lower-left corner.
  const auto factor = static_cast<FT_Fixed>(65536.0 * kPixelsPerEm * 64 / face.Get()->units_per_EM);
  FT_Matrix scale{factor, 0, 0, factor};
  FT_Outline_Transform(&outline, &scale);
  // In 26.6 units this shifts by 8192 (128 pixels) right and 16384 (256 pixels) up. Any part
  // reaching further left or lower is clipped and missing from the area.
  FT_Outline_Translate(&outline, kPixelsPerEm * 64 / 4, kPixelsPerEm * 64 / 2);
  const int width = kPixelsPerEm * 2, height = kPixelsPerEm * 2;
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height);
  FT_Bitmap bitmap{};
  bitmap.rows = static_cast<unsigned>(height);
  bitmap.width = static_cast<unsigned>(width);
  bitmap.pitch = width;
  bitmap.buffer = pixels.data();
  bitmap.num_grays = 256;
  bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
  FT_Library library = nullptr;
  FT_Init_FreeType(&library);
  FT_Outline_Get_Bitmap(library, &outline, &bitmap);
  FT_Done_FreeType(library);
  double covered = 0;
  // In this 256-level grey bitmap, 255 is full coverage, so each pixel adds between 0 and 1.
  for (unsigned char p : pixels) covered += p / 255.0;
  return covered / (static_cast<double>(kPixelsPerEm) * kPixelsPerEm);
}

// Both come from the same unscaled outline.
float MetricsRounding() { return 1e-5f; }

bool OutlinesBeyondTheFirstPlane() { return true; }

std::string ExtrusionUncheckable() { return {}; }
