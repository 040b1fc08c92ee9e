/*
 * Checks the bitmap font in four parts: how the texture size is chosen, given only a predicate
 * that says whether a size fits; a rasterised Windows font's cell sizes, glyph pixels, fallback
 * after failure and rebuild after a change; the string renderer's layout on a hand-made font whose
 * cells are solid; and the italic correction and glyph alpha modes. Each test that uses GL first
 * makes an offscreen context and draws a string before it reads the glyph texture or GL texture
 * state. Drawn geometry comes back through CapturePolygons as two triangles per character and is
 * compared in pixels.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/gl/OffscreenContext.h"
#include "tests/Feedback.h"
#include "text/GLWindowsBitmapFont.h"

namespace {

// --- texture size

TEST(ChooseTextureSize, SmallestAreaThenSquarerThenFirstFound) {
  // fitting holds the sizes the predicate accepts; width and height are the size the case expects
  // to be chosen.
  struct Case {
    const char* name;
    std::set<std::pair<int, int>> fitting;  // width x height
    int width, height;
  };
  // In the first case all three areas are 32768, and the expected 256 x 128 is the one reached
  // first.
  const Case cases[] = {
      {"equal areas: the squarer, first in height-outer order", {{512, 64}, {256, 128}, {128, 256}}, 256, 128},
      {"a smaller area wins over a squarer one", {{512, 64}, {256, 256}}, 512, 64},
      {"square beats oblong of the same area", {{256, 64}, {128, 128}, {64, 256}}, 128, 128},
      {"only the largest", {{512, 512}}, 512, 512},
  };
  for (const Case& c : cases) {
    // The predicate answers for each candidate width and height that ChooseTextureSize asks about.
    const auto size = ChooseTextureSize([&](int w, int h) { return c.fitting.count({w, h}) > 0; });
    ASSERT_TRUE(size.has_value()) << c.name;
    EXPECT_EQ(c.width, size->width) << c.name;
    EXPECT_EQ(c.height, size->height) << c.name;
  }
  // When no size fits, the result is empty.
  EXPECT_FALSE(ChooseTextureSize([](int, int) { return false; }).has_value());
}

// --- the rasterised font

class WindowsBitmapFont : public ::testing::Test {
 protected:
  // The font's textures are built in this context, so it must exist before any font work.
  void SetUp() override { context = std::make_unique<OffscreenGLContext>(64, 64); }
  std::unique_ptr<OffscreenGLContext> context;
};

TEST_F(WindowsBitmapFont, TheClockFontFitsItsCellsIntoTheSmallestTexture) {
  TGLWindowsBitmapFont font;
  font.Font().SetName("MS Sans Serif");
  font.Font().SetHeight(-21);
  font.Font().SetStyle(fsBold);
  font.LoadWindowsFont();
  const RasterFont measure("MS Sans Serif", fsBold, -21);
  // The cell is as wide as the widest of M, W and _, plus 2.
  EXPECT_EQ(std::max({measure.Extent("M").cx, measure.Extent("W").cx, measure.Extent("_").cx}) + 2, font.CharWidth());
  // The cell height is taken from a string with tall, low and descending marks, plus 2.
  EXPECT_EQ(measure.Extent("\"_pI|,").cy + 2, font.CharHeight());
  // Codes 31 and 126 lie just outside 32..125, the range that is loaded, so they have width 0.
  EXPECT_EQ(0, font.CharacterWidth(31));
  EXPECT_EQ(0, font.CharacterWidth(126));
  // Codes outside the range have no glyph: skipped without advancing.
  TRenderContextInfo rci;
  // The literal is split so that \xE9 is not read together with b as one hex escape. '~' (126) and
  // 0xE9 both lie outside the range.
  const auto withGap = CapturePolygons([&] { font.RenderString(rci, "a~\xE9" "b", taLeftJustify, tlTop, {1, 1, 1, 1}); }, 256);
  const auto without = CapturePolygons([&] { font.RenderString(rci, "ab", taLeftJustify, tlTop, {1, 1, 1, 1}); }, 256);
  // Two drawn characters at two triangles each; matching "ab" exactly shows that the skipped codes
  // did not advance.
  ASSERT_EQ(4u, withGap.size());
  EXPECT_EQ(without, withGap);
  for (int code = 32; code <= 125; ++code)
    EXPECT_EQ(measure.Extent(std::string(1, static_cast<char>(code))).cx, font.CharacterWidth(static_cast<unsigned char>(code)));
  // 94 cells of about 15 x 28 pixels need about 40,000 square pixels: 256 x 256 is the smallest
  // square area, and 512 x 128 of equal area is less square.
  EXPECT_EQ(256, font.Glyphs().width);
  EXPECT_EQ(256, font.Glyphs().height);
}

TEST_F(WindowsBitmapFont, GlyphsAreWhiteOnBlackInTheirCells) {
  TGLWindowsBitmapFont font;
  font.Font().SetHeight(-21);
  font.LoadWindowsFont();
  TRenderContextInfo rci;
  // Drawing once comes before reading CharRect, Glyphs and the bound texture's format further
  // down.
  font.RenderString(rci, "H", taLeftJustify, tlTop, {1, 1, 1, 1});
  // The H's cell: its left stem lies near the cell's left edge and runs the cap height.
  const TCharRect r = font.CharRect('H');
  const Image& glyphs = font.Glyphs();
  // Texture coordinates are fractions of the picture, and rows are flipped: r.top of 1 maps to
  // pixel row 0.
  const int left = static_cast<int>(r.left * static_cast<float>(glyphs.width));
  const int top = static_cast<int>((1 - r.top) * static_cast<float>(glyphs.height));
  int white = 0, grey = 0;
  // One row short of the cell height, and as many columns as the H is wide.
  for (int y = top; y < top + font.CharHeight() - 1; ++y)
    for (int x = left; x < left + font.CharacterWidth('H'); ++x) {
      // Four bytes per pixel, RGBA, row-major.
      const std::uint8_t* p = &glyphs.pixels[static_cast<std::size_t>((y * glyphs.width + x) * 4)];
      white += p[0] == 255;
      grey += p[0] > 0 && p[0] < 255;
      // Red equals blue: the glyphs are grey, with no colour.
      EXPECT_EQ(p[0], p[2]);
    }
  EXPECT_GT(white, 20);
  EXPECT_GT(white + grey, 60) << "two stems and a bar, anti-aliased";
  EXPECT_EQ(256, font.TextureWidth());
  GLint format = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
  // The texture is uploaded with an alpha internal format.
  EXPECT_EQ(GL_ALPHA, format);
}

// At a height of -300 no texture size holds the glyphs, so loading throws. The font's size is then
// 6 points, and a second load fits in at most 128 x 128 texels of area.
TEST_F(WindowsBitmapFont, AnEnormousFontFailsAndFallsBackToSixPoints) {
  TGLWindowsBitmapFont font;
  font.Font().SetHeight(-300);
  try {
    font.LoadWindowsFont();
    FAIL() << "no texture can hold these glyphs";
  } catch (const BitmapFontError& error) {
    EXPECT_STREQ("Characters are too large or too many. Unable to create font texture.", error.what());
  }
  EXPECT_EQ(6, font.Font().Size());
  font.LoadWindowsFont();
  EXPECT_LE(font.Glyphs().width * font.Glyphs().height, 128 * 128);
}

TEST_F(WindowsBitmapFont, AFontChangeReachesTheUsersAndRebuildsTheTexture) {
  // Counts change notifications so the test can see that SetHeight reaches registered users.
  struct User final : TGLBitmapFontUser {
    int changes = 0;
    void BitmapFontChanged() override { ++changes; }
    void BitmapFontRemoved() override {}
  } user;
  TGLWindowsBitmapFont font;
  font.RegisterUser(&user);
  TRenderContextInfo rci;
  // The first draw builds the glyphs at the default height, so that W's width is measured at that
  // height.
  font.RenderString(rci, "a", taLeftJustify, tlTop, {1, 1, 1, 1});
  const int narrow = font.CharacterWidth('W');
  // Reset so that only the notifications caused by SetHeight are counted.
  user.changes = 0;
  font.Font().SetHeight(-30);
  EXPECT_GT(user.changes, 0);
  // Drawing again after the change rebuilds the glyphs at the new height, so W is wider.
  font.RenderString(rci, "a", taLeftJustify, tlTop, {1, 1, 1, 1});
  EXPECT_GT(font.CharacterWidth('W'), narrow);
  font.UnRegisterUser(&user);
}

// --- the string renderer, on a hand-made font whose cells are solid

class StringRenderer : public ::testing::Test {
 protected:
  // A 64 x 64 all-255 opaque picture, range 32..125 and a 5 x 10 cell: every cell is solid, so
  // only the geometry is tested.
  void SetUp() override {
    context = std::make_unique<OffscreenGLContext>(64, 64);
    font.SetGlyphs(Image{64, 64, 4, std::vector<std::uint8_t>(64 * 64 * 4, 255)});
    font.SetRanges({TBitmapFontRange(32, 125)});
    font.SetGlyphsAlpha(tiaOpaque);
    font.SetCharWidth(5);
    font.SetCharHeight(10);
  }

  // Pixel bounds with y up: top is larger than bottom, for example 0 and -10 for the first line.
  struct Quad {
    float left, top, right, bottom;
    friend bool operator==(const Quad&, const Quad&) = default;
  };
  // The quads a string draws, in pixels; feedback turns each into two triangles.
  std::vector<Quad> Quads(const std::string& text, TAlignment alignment = taLeftJustify, TGLTextLayout layout = tlTop) {
    TRenderContextInfo rci;
    const auto polygons =
        CapturePolygons([&] { font.RenderString(rci, text, alignment, layout, {1, 1, 1, 1}); }, 256);
    std::vector<Quad> quads;
    // Consecutive pairs of triangles make up one quad; an unpaired last polygon is ignored.
    for (std::size_t i = 0; i + 1 < polygons.size(); i += 2) {
      // The extremes start inverted so that the first vertex sets every bound.
      Quad q{1e9f, -1e9f, -1e9f, 1e9f};
      for (const auto& polygon : {polygons[i], polygons[i + 1]})
        for (const TAffineVector& v : polygon) {
          // Rounding removes float noise, so quads compare exactly.
          q.left = std::min(q.left, std::round(v.x)), q.right = std::max(q.right, std::round(v.x));
          q.top = std::max(q.top, std::round(v.y)), q.bottom = std::min(q.bottom, std::round(v.y));
        }
      quads.push_back(q);
    }
    return quads;
  }

  std::unique_ptr<OffscreenGLContext> context;
  TGLCustomBitmapFont font;
};

TEST_F(StringRenderer, LaysOutCharactersLinesAndSpaces) {
  struct Case {
    const char* name;
    std::string text;
    TAlignment alignment;
    TGLTextLayout layout;
    std::vector<Quad> quads;
  };
  // Width 5, height 10, HSpace 1, VSpace 1: the space step is 6, the line step 11.
  const std::vector<Case> cases = {
      {"one character hangs below the top", "a", taLeftJustify, tlTop, {{0, 0, 5, -10}}},
      {"spaces advance without quads", "a  a", taLeftJustify, tlTop, {{0, 0, 5, -10}, {18, 0, 23, -10}}},
      {"only spaces draw nothing", "   ", taLeftJustify, tlTop, {}},
      {"control codes neither draw nor advance", std::string("a\x01\n\x1F" "a"), taLeftJustify, tlTop,
       {{0, 0, 5, -10}, {6, 0, 11, -10}}},
      {"a carriage return starts a line", "ab\rc", taLeftJustify, tlTop,
       {{0, 0, 5, -10}, {6, 0, 11, -10}, {0, -11, 5, -21}}},
      {"taCenter of 5 pixels starts at -2", "a", taCenter, tlTop, {{-2, 0, 3, -10}}},
      {"taRightJustify ends at the anchor", "ab", taRightJustify, tlTop, {{-11, 0, -6, -10}, {-5, 0, 0, -10}}},
      {"taCenter centres each line on its own width", "ab\rc", taCenter, tlTop,
       {{-6, 0, -1, -10}, {0, 0, 5, -10}, {-2, -11, 3, -21}}},
      {"tlBottom puts the last line's bottom at 0", "ab\rc", taLeftJustify, tlBottom,
       {{0, 21, 5, 11}, {6, 21, 11, 11}, {0, 10, 5, 0}}},
      {"tlCenter centres the block", "a", taLeftJustify, tlCenter, {{0, 5, 5, -5}}},
  };
  // Traces with a step of 6: in "a  a" the second a starts after three steps, at 18. With
  // taRightJustify, "ab" is 5+1+5 = 11 wide and starts at -11. With taCenter, "ab" is 11 wide,
  // half is 5.5, and it starts at -6. With tlBottom, two lines span 10+1+10 = 21. With tlCenter, a
  // 10-high block has its top at 5.
  for (const Case& c : cases) EXPECT_EQ(c.quads, Quads(c.text, c.alignment, c.layout)) << c.name;
}

TEST_F(StringRenderer, CentreRoundsHalfWidthsToEven) {
  struct Case {
    int width, start;
  };
  // Half widths round to even: 5 → 2.5 → -2, 7 → 3.5 → -4, 6 → -3, 9 → 4.5 → -4.
  for (const Case& c : {Case{5, -2}, Case{7, -4}, Case{6, -3}, Case{9, -4}}) {
    font.SetCharWidth(c.width);
    const auto quads = Quads("a", taCenter);
    ASSERT_EQ(1u, quads.size());
    EXPECT_EQ(static_cast<float>(c.start), quads[0].left) << "width " << c.width;
  }
}

TEST_F(StringRenderer, StringWidthCountsSpacingBetweenCharacters) {
  EXPECT_EQ(0, font.CalcStringWidth(""));
  EXPECT_EQ(5, font.CalcStringWidth("a"));
  // Three widths of 5 plus two gaps of 1 make 17.
  EXPECT_EQ(17, font.CalcStringWidth("abc"));
  // A negative HSpace is clamped to 0, leaving 3 × 5 = 15.
  font.SetHSpace(-3);
  EXPECT_EQ(0, font.HSpace());
  EXPECT_EQ(15, font.CalcStringWidth("abc"));
}

TEST_F(StringRenderer, CharSizeSettersClampToOne) {
  // A zero or negative cell size clamps to 1, and a negative VSpace clamps to 0.
  font.SetCharWidth(0);
  EXPECT_EQ(1, font.CharWidth());
  font.SetCharHeight(-5);
  EXPECT_EQ(1, font.CharHeight());
  font.SetVSpace(-1);
  EXPECT_EQ(0, font.VSpace());
}

}  // namespace

namespace {

// Reuses the context set up by WindowsBitmapFont.
class WindowsBitmapFontItalic : public WindowsBitmapFont {};

// Italic cells are widened by a third of CharWidth for the overhang; the drawn step and the
// measured string width both take the correction back, so alignment holds.
TEST_F(WindowsBitmapFontItalic, CellsWidenButTheStepDoesNot) {
  TGLWindowsBitmapFont font;
  font.Font().SetName("Arial");
  font.Font().SetHeight(-20);
  font.Font().SetStyle(fsItalic);
  font.LoadWindowsFont();
  const RasterFont measure("Arial", fsItalic, -20);
  const int upright = std::max({measure.Extent("M").cx, measure.Extent("W").cx, measure.Extent("_").cx}) + 2;
  // Integer division: a third of the upright width, rounded down.
  const int correction = upright / 3;
  EXPECT_EQ(upright + correction, font.CharWidth());
  EXPECT_EQ(measure.Extent("a").cx + correction, font.CharacterWidth('a'));
  // The measured string width is the plain extent plus one gap, with no italic correction added.
  EXPECT_EQ(measure.Extent("ab").cx + 1, font.CalcStringWidth("ab"));

  TRenderContextInfo rci;
  const auto polygons = CapturePolygons([&] { font.RenderString(rci, "ab", taLeftJustify, tlTop, {1, 1, 1, 1}); }, 256);
  ASSERT_EQ(4u, polygons.size());
  float secondLeft = 1e9f;
  for (const TAffineVector& v : polygons[2]) secondLeft = std::min(secondLeft, v.x);
  for (const TAffineVector& v : polygons[3]) secondLeft = std::min(secondLeft, v.x);
  // The second glyph starts one gap after a's measured extent, not after its widened cell.
  EXPECT_NEAR(static_cast<float>(measure.Extent("a").cx + 1), secondLeft, 1e-3f);
}

// An alpha mode and the alpha the test expects it to give each of the three pixels.
struct GlyphAlphaCase {
  const char* name;
  TGLTextureImageAlpha mode;
  std::array<int, 3> alphas;
};

class GlyphAlpha : public ::testing::TestWithParam<GlyphAlphaCase> {};

// Three pixels: the top-left colour, pure black and a grey; the alpha each mode makes of them.
TEST_P(GlyphAlpha, MadeFromThePicture) {
  OffscreenGLContext context(8, 8);
  TGLCustomBitmapFont font;
  // A 3 x 1 picture: (90,120,150) at top left, pure black, and (200,100,0).
  font.SetGlyphs(Image{3, 1, 4, {90, 120, 150, 255, 0, 0, 0, 255, 200, 100, 0, 255}});
  font.SetRanges({TBitmapFontRange(65, 65)});
  font.SetGlyphsAlpha(GetParam().mode);
  TRenderContextInfo rci;
  font.RenderString(rci, "A", taLeftJustify, tlTop, {1, 1, 1, 1});
  // The 3-pixel-wide picture is held in a texture 4 texels wide and 1 high.
  ASSERT_EQ(4, font.TextureWidth());
  std::vector<std::uint8_t> texels(static_cast<std::size_t>(font.TextureWidth() * font.TextureHeight() * 4));
  // Read back as RGBA bytes; each alpha is at offset 3 of its texel.
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  // One row: the picture's only row lands at the bottom of a 4 x 1 texture.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(GetParam().alphas[static_cast<std::size_t>(i)], texels[static_cast<std::size_t>(i * 4 + 3)]) << i;
}

// Intensity is the mean of the channels: (90+120+150)/3 = 120 and (200+100+0)/3 = 100.
// LuminanceSqrt gives sqrt(120/255)·255 ≈ 175 and sqrt(100/255)·255 ≈ 160. Each instance is named
// after its case.
INSTANTIATE_TEST_SUITE_P(
    BitmapFont, GlyphAlpha,
    ::testing::Values(GlyphAlphaCase{"Default", tiaDefault, {0, 255, 255}},
                      GlyphAlphaCase{"TopLeftPointColorTransparent", tiaTopLeftPointColorTransparent, {0, 255, 255}},
                      GlyphAlphaCase{"SuperBlackTransparent", tiaSuperBlackTransparent, {255, 0, 255}},
                      GlyphAlphaCase{"AlphaFromIntensity", tiaAlphaFromIntensity, {120, 0, 100}},
                      GlyphAlphaCase{"Luminance", tiaLuminance, {120, 0, 100}},
                      GlyphAlphaCase{"LuminanceSqrt", tiaLuminanceSqrt, {175, 0, 160}},
                      GlyphAlphaCase{"Opaque", tiaOpaque, {255, 255, 255}}),
    [](const ::testing::TestParamInfo<GlyphAlphaCase>& row) { return std::string(row.param.name); });

}  // namespace
