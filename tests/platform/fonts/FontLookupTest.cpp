/*
 * Checks the Windows-1252 table and its control test, then a raster font's measuring and drawing.
 * Widths add per character, empty text keeps the cell height, a negative height gives pixels per
 * em and a positive one the cell height. Drawing must paint only inside the clip: opaque
 * grey-level pixels, white ink on black.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/fonts/FontLookup.h"
#include "platform/fonts/RasterFont.h"
#include "platform/fonts/Windows1252.h"

namespace {

TEST(Windows1252, CodesMapToTheirCharacters) {
  struct Case {
    unsigned char code;
    char32_t character;
    bool control;
  };
  const Case cases[] = {
      {0x00, 0x0000, true},  {0x0D, 0x000D, true},  {0x20, 0x0020, false}, {0x41, 0x0041, false},
      {0x7F, 0x007F, true},  {0x80, 0x20AC, false}, {0x81, 0x0081, true},  {0x8A, 0x0160, false},
      {0x99, 0x2122, false}, {0x9D, 0x009D, true},  {0x9F, 0x0178, false}, {0xA0, 0x00A0, false},
      {0xC5, 0x00C5, false}, {0xFF, 0x00FF, false},
  };
  for (const Case& c : cases) {
    // Codes the table leaves unassigned, such as 0x81 and 0x9D, keep their own value and count as
    // controls.
    EXPECT_EQ(c.character, Windows1252ToUnicode(c.code)) << int{c.code};
    EXPECT_EQ(c.control, IsControlCharacter(Windows1252ToUnicode(c.code))) << int{c.code};
  }
}

TEST(RasterFont, MeasuresLikeGdi) {
  // A height of -21 asks for 21 pixels per em.
  const RasterFont font("MS Sans Serif", fsBold, -21);
  EXPECT_EQ(21, font.PixelsPerEm());
  const TextExtent m = font.Extent("M"), mm = font.Extent("MM"), none = font.Extent("");
  EXPECT_EQ(2 * m.cx, mm.cx);
  EXPECT_EQ(0, none.cx);
  // The extent's height is the cell, ascent plus descent, even for empty text.
  EXPECT_EQ(font.Ascent() + font.Descent(), m.cy);
  EXPECT_EQ(m.cy, none.cy);
  EXPECT_GT(font.Ascent(), 15);
  EXPECT_LT(font.Ascent() + font.Descent(), 30);
  // A positive height is the cell height.
  const RasterFont cell("MS Sans Serif", fsBold, m.cy);
  EXPECT_NEAR(21, cell.PixelsPerEm(), 1);
}

TEST(RasterFont, DrawsWhiteOnAnOpaqueBlackCellAndNothingOutsideIt) {
  const RasterFont font("Arial", 0, -20);
  // Every byte starts at 77, so any pixel the drawing leaves untouched still shows it.
  Image image{40, 30, 4, std::vector<std::uint8_t>(40 * 30 * 4, 77)};
  // Drawn at 1,1 with the clip ending at x 20; columns from 20 on must keep 77.
  font.DrawOpaque(image, 1, 1, {0, 0, 20, 30}, "HH");
  const auto at = [&image](int x, int y) { return &image.pixels[static_cast<std::size_t>((y * 40 + x) * 4)]; };
  int white = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      const std::uint8_t* p = at(x, y);
      if (x >= 20) {
        EXPECT_EQ(77, p[0]) << "outside the clip at " << x << "," << y;
        continue;
      }
      EXPECT_EQ(255, p[3]);
      EXPECT_EQ(p[0], p[1]);
      EXPECT_EQ(p[0], p[2]);
      white += p[0] == 255;
    }
  EXPECT_GT(white, 20) << "the H's stems";
  // The H's stems stand on the baseline, ascent pixels below the cell's top.
  EXPECT_EQ(255, at(3, 1 + font.Ascent() - 1)[0]);
  EXPECT_EQ(0, at(3, 1 + font.Ascent() + 1)[0]);
}

}  // namespace
