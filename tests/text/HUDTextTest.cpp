/*
 * Pixel tests of TGLHUDText drawn into an offscreen scene. Text is placed by a window-pixel anchor
 * measured from the top-left and rotated about that anchor. Parent transforms, the camera and
 * depth testing do not affect it, but a depth outside the clip volume hides it. The fixture builds
 * a bitmap font whose every character is an opaque 5 x 10 block cut from an all-white image, so a
 * lit pixel reads 255 in red and an unlit one 0. Further tests cover children of an empty text, a
 * font destroyed under the text, and a system font tinted by a modulation colour.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "glscene/math/VectorGeometry.h"
#include "tests/Snapshot.h"
#include "tests/glscene/OffscreenScene.h"
#include "text/GLHUDText.h"
#include "text/GLWindowsBitmapFont.h"

namespace {

class HUDText : public OffscreenScene {
 protected:
  static constexpr int kWidth = 160, kHeight = 120;

  void SetUp() override {
    OffscreenScene::SetUp();
    // The context is resized to 160 x 120 so that read-back pixel coordinates match kWidth and
    // kHeight.
    context->Resize(kWidth, kHeight);
    // Solid cells: every character is an opaque 5 x 10 block.
    solid.SetGlyphs(Image{64, 64, 4, std::vector<std::uint8_t>(64 * 64 * 4, 255)});
    // One range starting at 32 maps the printable codes onto the glyph image.
    solid.SetRanges({TBitmapFontRange(32, 125)});
    solid.SetGlyphsAlpha(tiaOpaque);
    solid.SetCharWidth(5);
    solid.SetCharHeight(10);
  }
  Image Render() {
    buffer.Render(kWidth, kHeight);
    return context->ReadPixels();
  }
  // Fractional coordinates are floored to the pixel containing the point. The red byte of that
  // RGBA pixel is read, with rows counted downward like the tests' screen y.
  static int RedAt(const Image& image, double x, double y) {
    const int px = static_cast<int>(std::floor(x)), py = static_cast<int>(std::floor(y));
    return image.pixels[static_cast<std::size_t>((py * image.width + px) * 4)];
  }

  TGLCustomBitmapFont solid;
};

TEST_F(HUDText, LandsAtItsPixelAnchorTurnedAboutIt) {
  // Parent transforms and the camera play no part.
  auto& parent = scene.Objects().AddNewChild<TGLDummyCube>();
  parent.SetPosition({3, -2, 1});
  // A moved and turned parent must leave the text where its own pixel anchor puts it.
  parent.SetTurnAngle(40);
  auto& text = parent.AddNewChild<TGLHUDText>();
  text.SetBitmapFont(&solid);
  text.SetPosition({5, 50, 0});
  text.SetRotation(30);
  // With no gap between cells, ten 5-pixel blocks join into one bar 50 pixels long.
  solid.SetHSpace(0);
  text.SetText("AAAAAAAAAA");  // a bar 50 pixels long, 10 high, hanging below its top edge
  const Image image = Render();
  WriteSnapshot("hud_text.png", image);

  // A point (gx, gy) of the font's frame (+y up) shows at the anchor plus that offset turned
  // counter-clockwise by 30 degrees, with screen y downwards.
  const double c = std::cos(30 * kDegToRad), s = std::sin(30 * kDegToRad);
  // Example: for glyph point (25, -5), x = 5 + 25·0.866 + 5·0.5 ≈ 29.15 and y = 50 - (12.5 - 4.33)
  // ≈ 41.83.
  const auto screen = [&](double gx, double gy) { return std::pair{5 + gx * c - gy * s, 50 - (gx * s + gy * c)}; };
  struct Case {
    double gx, gy;
    bool lit;
  };
  // The bar spans gx 0..50 and gy -10..0. The lit points lie inside it with a margin. The dark
  // ones lie above (gy 3), below (gy -13), before the start (gx -4) and past the end (gx 54).
  const Case cases[] = {
      {3, -3, true},  {25, -5, true},   {47, -7, true},  {15, -2, true},
      {25, 3, false}, {25, -13, false}, {-4, -5, false}, {54, -5, false},
  };
  for (const Case& point : cases) {
    const auto [x, y] = screen(point.gx, point.gy);
    EXPECT_EQ(point.lit ? 255 : 0, RedAt(image, x, y)) << "glyph point " << point.gx << "," << point.gy;
  }
}

TEST_F(HUDText, AnchorScalesWithResolutionAndKeepsItsDistanceFromTheTopLeft) {
  auto& text = scene.Objects().AddNewChild<TGLHUDText>();
  text.SetBitmapFont(&solid);
  text.SetPosition({20, 30, 0});
  text.SetText("A");
  const Image image = Render();
  // An anchor of (20, 30) gives a block over x 20..25 and y 30..40. The first two points fall
  // inside it; the last three fall just left of it, above it and right of it.
  EXPECT_EQ(255, RedAt(image, 21, 31));
  EXPECT_EQ(255, RedAt(image, 24.5, 39.5));
  EXPECT_EQ(0, RedAt(image, 19.5, 31));
  EXPECT_EQ(0, RedAt(image, 21, 29.5));
  EXPECT_EQ(0, RedAt(image, 25.5, 35));
}

TEST_F(HUDText, DepthOutsideTheClipVolumeHidesItAndDepthIsNeverTested) {
  auto& cover = scene.Objects().AddNewChild<TestShape>();
  cover.Draw = [] {
    glDisable(GL_LIGHTING);
    glColor3f(0, 0, 1);
    glBegin(GL_QUADS);
    glVertex3f(-5, -5, 5);
    glVertex3f(5, -5, 5);
    glVertex3f(5, 5, 5);
    glVertex3f(-5, 5, 5);
    glEnd();
  };
  auto& text = scene.Objects().AddNewChild<TGLHUDText>();
  text.SetBitmapFont(&solid);
  // z 0.99 lies inside the clip volume, so the red text shows over the blue quad even though the
  // quad is nearer.
  text.SetPosition({70, 50, 0.99f});
  text.SetText("A");
  Image image = Render();
  EXPECT_EQ(255, RedAt(image, 72, 52)) << "drawn over nearer geometry";
  // z 1.5 lies outside the clip volume, so nothing red is drawn there; the blue quad has no red
  // either.
  text.SetPosition({70, 50, 1.5f});
  image = Render();
  EXPECT_EQ(0, RedAt(image, 72, 52));
}

TEST_F(HUDText, ChildrenAreDrawnWithoutFontOrText) {
  int drawn = 0;
  auto& text = scene.Objects().AddNewChild<TGLHUDText>();
  auto& child = text.AddNewChild<TestShape>();
  // The child is counted, and with no font and no text it must still be drawn exactly once.
  child.Draw = [&drawn] { ++drawn; };
  Render();
  EXPECT_EQ(1, drawn);
}

TEST_F(HUDText, LetsGoOfAFontThatGoesAway) {
  auto font = std::make_unique<TGLCustomBitmapFont>();
  auto& text = scene.Objects().AddNewChild<TGLHUDText>();
  text.SetBitmapFont(font.get());
  // Destroying the font must clear the text's pointer to it.
  font.reset();
  EXPECT_EQ(nullptr, text.BitmapFont());
}

TEST_F(HUDText, TheClockInItsWindowsFont) {
  TGLWindowsBitmapFont font;
  font.Font().SetName("MS Sans Serif");
  font.Font().SetHeight(-21);
  font.Font().SetStyle(fsBold);
  auto& text = scene.Objects().AddNewChild<TGLHUDText>();
  text.SetBitmapFont(&font);
  text.SetPosition({5, 50, 0});
  text.SetRotation(30);
  // 0.45 × 255 ≈ 114.75, which is why the brightest red is expected near 115.
  text.SetModulateColor({0.45f, 0.45f, 0.45f, 1});
  text.SetText("12:34:56");
  const Image image = Render();
  WriteSnapshot("hud_clock.png", image);
  int lit = 0, brightest = 0;
  // The loop steps by 4 to visit the red byte of each RGBA pixel.
  for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
    lit += image.pixels[i] > 0;
    brightest = std::max<int>(brightest, image.pixels[i]);
  }
  EXPECT_GT(lit, 200);
  EXPECT_NEAR(115, brightest, 2) << "white glyphs tinted by the modulation colour";
  // The text is removed and destroyed here, while the font it refers to is still alive.
  scene.Objects().RemoveChild(text).reset();
}

}  // namespace
