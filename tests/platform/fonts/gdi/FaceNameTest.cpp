// Windows font names on Windows: GDI's faces, or the ones GDI substitutes for them, reading 8-bit
// text as Windows-1252 whatever the system's code page.
#include <gtest/gtest.h>

#include <string>

#include "platform/fonts/FontLookup.h"
#include "platform/fonts/RasterFont.h"
#include "platform/fonts/Windows1252.h"
#include "platform/fonts/gdi/GdiFont.h"

namespace {

// A name stands for itself whether or not the system has that face: GDI substitutes another
// for a missing one (Wine, a localised Windows, one without the old bitmap fonts), and the text is
// drawn in the substitute rather than refused.
TEST(FontLookup, WindowsNamesAreGdiFacesAndAMissingOneTakesGdisSubstitute) {
  struct Case {
    const char* name;
    TFontStyles style;
  };
  const Case cases[] = {
      {"Arial", 0},
      {"arIAL", fsBold},
      {"Arial", fsItalic},
      {"MS Sans Serif", fsBold},
      {"Velmora No Such Face", 0},
  };
  for (const Case& c : cases) {
    const FontFile file = FindFontFile(c.name, c.style);
    EXPECT_EQ(c.name, file.family);
    EXPECT_EQ(c.style, file.style) << c.name;
    EXPECT_TRUE(file.path.empty()) << c.name << ": " << file.path;
    const RasterFont font(c.name, c.style, -20);
    EXPECT_GT(font.Extent("Velmora").cx, 20) << c.name;
    EXPECT_GT(font.PixelsPerEm(), 10) << c.name;
  }
}

// Codes whose 1252 characters differ from Latin-1's (where 0x80..0x9F are controls) and from
// code page 437's, measured against the same characters given to GDI in UTF-16.
TEST(RasterFont, EightBitCodesAreWindows1252Characters) {
  const RasterFont font("Arial", 0, -40);
  const GdiFont gdi("Arial", 0, -40, GdiFont::Use::kRaster);
  for (const unsigned char code : {0x80, 0x84, 0x8A, 0x99, 0x9F, 0xC5, 0xE9}) {
    const wchar_t character[] = {static_cast<wchar_t>(Windows1252ToUnicode(code)), 0};
    SIZE expected{};
    GetTextExtentPoint32W(gdi.Dc(), character, 1, &expected);
    EXPECT_EQ(expected.cx, font.Extent(std::string(1, static_cast<char>(code))).cx) << int{code};
  }
}

}  // namespace
