#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

#include "platform/fonts/OutlineExtruder.h"
#include "platform/gl/OffscreenContext.h"
#include "tests/Feedback.h"
#include "tests/platform/fonts/ReferenceOutline.h"

namespace {

class OutlineExtruder : public ::testing::Test {
 protected:
  void SetUp() override { context = std::make_unique<OffscreenGLContext>(8, 8); }

  // Builds the glyph of codePoint alone and captures what its list draws.
  std::vector<FeedbackPolygon> Glyph(const FontFile& font, char32_t codePoint, float extrusion,
                                     BuiltGlyph& built) {
    const GLuint list = glGenLists(1);
    built = BuildGlyphLists(font, std::array{GlyphRequest{codePoint, list}}, 0, extrusion).front();
    auto polygons = CapturePolygons([list] { glCallList(list); }, 4);
    glDeleteLists(list, 1);
    return polygons;
  }

  std::unique_ptr<OffscreenGLContext> context;
};

TEST_F(OutlineExtruder, FrontFacesCoverExactlyTheFilledOutline) {
  if (const std::string reason = ExtrusionUncheckable(); !reason.empty()) GTEST_SKIP() << reason;
  // Holes (o, e, 8, B, %), an accented capital whose accent overlaps nothing and one whose
  // contours overlap in some fonts, a euro sign and a Greek omega.
  const FontFile font = FindFontFile("Arial", fsBold);
  for (const char32_t code : {U'o', U'e', U'8', U'B', U'%', U'H', U'\xC5', U'\xC7', U'\x20AC', U'\x3A9'}) {
    BuiltGlyph built;
    const std::vector<FeedbackPolygon> polygons = Glyph(font, code, 0.1f, built);
    double frontArea = 0, backArea = 0;
    for (const FeedbackPolygon& polygon : polygons) {
      const bool front = polygon.size() == 3 && std::fabs(polygon[0].z) < 1e-5f && std::fabs(polygon[1].z) < 1e-5f &&
                         std::fabs(polygon[2].z) < 1e-5f;
      const bool back = polygon.size() == 3 && std::fabs(polygon[0].z + 0.1f) < 1e-5f;
      if (front) {
        EXPECT_GE(SignedArea(polygon), -1e-9) << "front triangle wound clockwise in code " << static_cast<unsigned>(code);
        frontArea += SignedArea(polygon);
      }
      if (back) {
        EXPECT_LE(SignedArea(polygon), 1e-9) << "back triangle wound counter-clockwise in code " << static_cast<unsigned>(code);
        backArea -= SignedArea(polygon);
      }
    }
    const double expected = OutlineArea(font, code);
    EXPECT_NEAR(expected, frontArea, expected * 0.01) << "code " << static_cast<unsigned>(code);
    EXPECT_NEAR(frontArea, backArea, 1e-5) << "code " << static_cast<unsigned>(code);
  }
}

// Mesa's feedback mode drops quads that its display-list compiler merged with the triangles
// before them, so the walls are checked by drawing: each side of an I seen straight on, lit from
// the eye, with back faces culled. A wall wound inwards is culled; one whose normal points
// inwards stays black.
TEST_F(OutlineExtruder, SideWallsFaceOutwardsAndSpanTheExtrusion) {
  if (const std::string reason = ExtrusionUncheckable(); !reason.empty()) GTEST_SKIP() << reason;
  context->Resize(64, 64);
  const FontFile font = FindFontFile("Arial", 0);
  const GLuint list = glGenLists(1);
  const TGlyphMetricsFloat metrics = BuildGlyphLists(font, std::array{GlyphRequest{U'I', list}}, 0, 0.25f).front().metrics;
  const float centreX = metrics.gmfptGlyphOriginX + metrics.gmfBlackBoxX / 2;
  const float centreY = metrics.gmfptGlyphOriginY - metrics.gmfBlackBoxY / 2;
  struct Side {
    const char* name;
    float angle, axisX, axisY;  // turns that side towards the eye
    float width, height;        // the wall as seen, in em
  };
  const Side sides[] = {
      {"right", -90, 0, 1, 0.25f, metrics.gmfBlackBoxY},
      {"left", 90, 0, 1, 0.25f, metrics.gmfBlackBoxY},
      {"top", 90, 1, 0, metrics.gmfBlackBoxX, 0.25f},
      {"bottom", -90, 1, 0, metrics.gmfBlackBoxX, 0.25f},
  };
  const GLfloat towardsEye[] = {0, 0, 1, 0}, white[] = {1, 1, 1, 1}, black[] = {0, 0, 0, 1};
  for (const Side& side : sides) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1, 1, -1, 1, -2, 2);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glLightfv(GL_LIGHT0, GL_POSITION, towardsEye);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, black);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_CULL_FACE);
    glRotatef(side.angle, side.axisX, side.axisY, 0);
    glTranslatef(-centreX, -centreY, 0.125f);
    glCallList(list);
    const Image image = context->ReadPixels();
    int bright = 0;
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) bright += image.pixels[i] > 200;
    // 32 pixels an em.
    EXPECT_NEAR(side.width * side.height * 32 * 32, bright, (side.width + side.height) * 32 * 2) << side.name;
  }
  glDeleteLists(list, 1);
}

TEST_F(OutlineExtruder, MetricsAreTheWindowsRecordInEmUnits) {
  const FontFile font = FindFontFile("Arial", 0);
  struct Case {
    char32_t code;
    bool drawn;
    bool advances;
  };
  const Case cases[] = {{U'H', true, true}, {U' ', false, true}, {0x0D, false, false}, {0x81, false, false}};
  for (const Case& c : cases) {
    BuiltGlyph built;
    const std::vector<FeedbackPolygon> polygons = Glyph(font, c.code, 0, built);
    const TGlyphMetricsFloat& metrics = built.metrics;
    EXPECT_EQ(c.drawn, !polygons.empty()) << static_cast<unsigned>(c.code);
    EXPECT_EQ(c.advances, metrics.gmfCellIncX > 0) << static_cast<unsigned>(c.code);
    EXPECT_EQ(0, metrics.gmfCellIncY);
    if (!c.drawn) {
      EXPECT_NEAR(0, metrics.gmfBlackBoxX, MetricsRounding());
      EXPECT_NEAR(0, metrics.gmfptGlyphOriginY, MetricsRounding());
    }
  }
  // Liberation Sans's H: 0.722 em advance (Arial's), 0.688 em tall on the baseline.
  BuiltGlyph built;
  const std::vector<FeedbackPolygon> polygons = Glyph(font, U'H', 0, built);
  const TGlyphMetricsFloat& h = built.metrics;
  EXPECT_NEAR(0.722f, h.gmfCellIncX, 0.001f);
  EXPECT_NEAR(0.688f, h.gmfptGlyphOriginY, 0.001f);
  EXPECT_NEAR(h.gmfptGlyphOriginY, h.gmfBlackBoxY, 1e-6f);
  float top = -1, left = 1;
  for (const FeedbackPolygon& polygon : polygons)
    for (const TAffineVector& v : polygon) top = std::max(top, v.y), left = std::min(left, v.x);
  EXPECT_NEAR(h.gmfptGlyphOriginY, top, 1e-5f);
  EXPECT_NEAR(h.gmfptGlyphOriginX, left, 1e-5f);
}

// A character the face lacks comes from another installed face that has it; one that no font has
// (or, on Windows, beyond the first plane) is stood in for by a replacement glyph that shows and
// advances.
TEST_F(OutlineExtruder, CharactersTheFaceLacksComeFromAnotherFaceOrAReplacement) {
  const FontFile font = FindFontFile("Arial", fsBold);
  struct Case {
    const char* name;
    char32_t code;
    bool ownFace;
    bool replacement;
  };
  const Case cases[] = {
      {"Greek capital omega, which the face has", 0x3A9, true, false},
      {"heavy black heart, an emoji it lacks", 0x2764, false, false},
      {"grinning face, an emoji beyond the first plane", 0x1F600, false, !OutlinesBeyondTheFirstPlane()},
      {"unassigned U+0378, which no font has", 0x378, false, true},
  };
  // Its ink is told by its metrics: Wine's lists of curved glyphs hang feedback mode.
  const GLuint list = glGenLists(1);
  for (const Case& c : cases) {
    const BuiltGlyph built = BuildGlyphLists(font, std::array{GlyphRequest{c.code, list}}, 0, 0).front();
    EXPECT_GT(built.metrics.gmfBlackBoxX * built.metrics.gmfBlackBoxY, 0.05f) << c.name;
    EXPECT_GT(built.metrics.gmfCellIncX, 0) << c.name;
    EXPECT_EQ(c.replacement, built.replacement) << c.name;
    if (!c.replacement) {
      EXPECT_EQ(c.ownFace, built.face == font.family) << c.name << ": drawn from " << built.face;
    }
  }
  glDeleteLists(list, 1);
}

TEST_F(OutlineExtruder, EachListEndsByMovingToTheNextCharacter) {
  const FontFile font = FindFontFile("Arial", 0);
  const GLuint base = glGenLists(2);
  const std::vector<BuiltGlyph> built =
      BuildGlyphLists(font, std::array{GlyphRequest{U'H', base}, GlyphRequest{U'I', base + 1}}, 0, 0);
  const TGlyphMetricsFloat metrics[2] = {built[0].metrics, built[1].metrics};
  float secondLeft = 100;
  const auto polygons = CapturePolygons([base] {
    glCallList(base);
    glCallList(base + 1);
  });
  for (const FeedbackPolygon& polygon : polygons)
    for (const TAffineVector& v : polygon)
      if (v.x > metrics[0].gmfCellIncX - 0.01f) secondLeft = std::min(secondLeft, v.x);
  EXPECT_NEAR(metrics[0].gmfCellIncX + metrics[1].gmfptGlyphOriginX, secondLeft, MetricsRounding());
  glDeleteLists(base, 2);
}

}  // namespace
