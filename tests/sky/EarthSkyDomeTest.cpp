/*
 * Tests the earth sky dome: how its colours follow the sun's elevation, how its setters clamp, how
 * stars fade and rotate, the geometry it builds, and two drawn frames. BuildDome is given a
 * RecordingSink, which stores each Begin and Vertex run as one Primitive, so the tests can inspect
 * modes, vertex counts, positions and colours without a GL context. Setting a new sun elevation
 * reruns the precomputation that fills the cached colours and the star colours, so each test sets
 * the elevation before reading them. The last group checks the plain sky dome's bands, which the
 * earth dome starts without.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "glscene/math/VectorGeometry.h"
#include "sky/GLEarthSkyDome.h"
#include "tests/Snapshot.h"
#include "tests/glscene/OffscreenScene.h"

namespace {

// One Begin to End run: its mode, plus each vertex's position and colour at matching indices.
struct Primitive {
  GLenum mode;
  std::vector<TVector> positions;
  std::vector<TColorVector> colors;
};

class RecordingSink final : public TSkyVertexSink {
 public:
  std::vector<Primitive> primitives;
  // Vertex appends to the newest Primitive, so each run needs its Begin before its first Vertex.
  void Begin(GLenum mode) override { primitives.push_back({mode, {}, {}}); }
  void Vertex(const TVector& position, const TColorVector& color) override {
    primitives.back().positions.push_back(position);
    primitives.back().colors.push_back(color);
  }
  // End records nothing, because the next Begin is what starts a new primitive.
  void End() override {}
  std::size_t VertexCount() const {
    std::size_t count = 0;
    for (const Primitive& p : primitives) count += p.positions.size();
    return count;
  }
};

// In the recorded order, the second-to-last primitive is the top fan and the last is the bottom
// fan around the nadir.
std::vector<Primitive> Record(TGLEarthSkyDome& dome) {
  RecordingSink sink;
  dome.BuildDome(sink);
  return sink.primitives;
}

// All four channels are compared, alpha included, each within the same tolerance.
void ExpectColorNear(const TColorVector& expected, const TColorVector& actual, float tolerance) {
  EXPECT_NEAR(expected.red, actual.red, tolerance);
  EXPECT_NEAR(expected.green, actual.green, tolerance);
  EXPECT_NEAR(expected.blue, actual.blue, tolerance);
  EXPECT_NEAR(expected.alpha, actual.alpha, tolerance);
}

// --- colours

struct ColorCase {
  const char* name;
  float sunElevation;
  // The expected NightFactor(). The colour fields that follow are the expected haze, sky, zenith
  // vertex, and the bottom ring's colours towards and away from the sun.
  float nightFactor;
  TColorVector haze, sky, zenith, ringTowardsSun, ringAwayFromSun;
};

class SkyColors : public ::testing::TestWithParam<ColorCase> {};

TEST_P(SkyColors, MatchTheSunHeight) {
  const ColorCase& c = GetParam();
  TGLEarthSkyDome dome;
  dome.SetSunElevation(c.sunElevation);
  EXPECT_NEAR(c.nightFactor, dome.NightFactor(), 5e-5);
  ExpectColorNear(c.haze, dome.CurrentHazeColor(), 1e-4f);
  ExpectColorNear(c.sky, dome.CurrentSkyColor(), 1e-4f);

  const std::vector<Primitive> primitives = Record(dome);
  // The top fan's vertex 0 is its centre, the zenith, so colors[0] is the zenith colour.
  const Primitive& topFan = primitives[primitives.size() - 2];
  ASSERT_EQ(static_cast<GLenum>(GL_TRIANGLE_FAN), topFan.mode);
  ExpectColorNear(c.zenith, topFan.colors[0], 1e-4f);
  // The bottom fan's ring lies at 1 degree: entry 0 at azimuth -pi, entry 24 towards the sun.
  const Primitive& bottomFan = primitives.back();
  // Vertex 0 of the fan is its centre, so ring entry k sits at index k + 1: colors[1] is ring
  // entry 0 and colors[25] is ring entry 24.
  ExpectColorNear(c.ringAwayFromSun, bottomFan.colors[1], 1e-4f);
  ExpectColorNear(c.ringTowardsSun, bottomFan.colors[1 + 24], 1e-4f);
}

// With the sun at the zenith, both sides of the ring have one colour. With the sun on the horizon,
// the side towards the sun is (1, 0.5, 0), and the zenith takes the sky colour.
INSTANTIATE_TEST_SUITE_P(
    EarthSkyDome, SkyColors,
    ::testing::Values(
        ColorCase{"SunAtZenith", 90, 0.01499f, {0.8865f, 0.9358f, 0.9850f, 0}, {0.4433f, 0.5910f, 0.8865f, 0},
                  {1, 1, 0.9999f, 0.9999f}, {0.7527f, 0.8317f, 0.9553f, 0}, {0.7527f, 0.8317f, 0.9553f, 0}},
        ColorCase{"SunOnHorizon", 0, 0.2710f, {0.6561f, 0.6926f, 0.7290f, 0}, {0.3281f, 0.4374f, 0.6561f, 0},
                  {0.3281f, 0.4374f, 0.6561f, 0}, {1, 0.5f, 0, 0}, {0.5571f, 0.6155f, 0.7070f, 0}}),
    [](const auto& param) { return std::string(param.param.name); });

// The nadir vertex (0, 0, -1) gets exactly the deep colour, including its alpha, for every sun
// elevation from -90 to 90.
TEST(EarthSkyDome, NadirShowsDeepColorWhateverTheSun) {
  TGLEarthSkyDome dome;
  dome.SetDeepColor({0.1f, 0.2f, 0.3f, 0.4f});
  for (float sun : {-90.0f, -10.0f, 0.0f, 45.0f, 90.0f}) {
    dome.SetSunElevation(sun);
    const Primitive bottomFan = Record(dome).back();
    EXPECT_EQ((TVector{0, 0, -1, 1}), bottomFan.positions[0]);
    EXPECT_EQ((TColorVector{0.1f, 0.2f, 0.3f, 0.4f}), bottomFan.colors[0]) << "sun " << sun;
  }
}

// Changing the night or sun zenith colour updates the cached colours right away, with no new
// SetSunElevation: the sky's red rises above its 0.4433 at the zenith.
TEST(EarthSkyDome, ColorChangesRecomputeTheCachedColors) {
  TGLEarthSkyDome dome;
  dome.SetSunElevation(90);
  dome.SetNightColor({1, 1, 1, 1});
  EXPECT_GT(dome.CurrentSkyColor().red, 0.45f);
  dome.SetSunZenithColor({0, 0, 0, 0});
  ExpectColorNear({0, 0, 0, 0}, dome.CurrentSunColor(), 1e-3f);
}

// --- setters

TEST(EarthSkyDome, SettersClamp) {
  struct Case {
    const char* setter;
    float given;
    float stored;
  };
  // Each case gives a value and what the getter returns: SunElevation is clamped to [-90, 90],
  // Turbidity to [1, 120], Slices has a floor of 6 and Stacks a floor of 1.
  const Case cases[] = {
      {"SunElevation", 120, 90}, {"SunElevation", -200, -90}, {"SunElevation", 33, 33},
      {"Turbidity", 0, 1},       {"Turbidity", 500, 120},     {"Turbidity", 40, 40},
      {"Slices", 3, 6},          {"Slices", 6, 6},            {"Slices", 7, 7},
      {"Stacks", 0, 1},          {"Stacks", 1, 1},            {"Stacks", 2, 2},
  };
  // Each case uses a fresh dome, so an earlier case's value cannot hide a clamp.
  for (const Case& c : cases) {
    TGLEarthSkyDome dome;
    const std::string setter = c.setter;
    float stored = 0;
    if (setter == "SunElevation") {
      dome.SetSunElevation(c.given);
      stored = dome.SunElevation();
    } else if (setter == "Turbidity") {
      dome.SetTurbidity(c.given);
      stored = dome.Turbidity();
    } else if (setter == "Slices") {
      // Slices and Stacks take ints; the table holds floats, so the value is cast on the way in
      // and back.
      dome.SetSlices(static_cast<int>(c.given));
      stored = static_cast<float>(dome.Slices());
    } else {
      dome.SetStacks(static_cast<int>(c.given));
      stored = static_cast<float>(dome.Stacks());
    }
    EXPECT_EQ(c.stored, stored) << setter << " " << c.given;
  }
}

TEST(EarthSkyDome, AnUnchangedSunElevationDoesNotRecompute) {
  // The star fade runs with every precomputation, so a star's colour shows whether one ran.
  TGLEarthSkyDome dome;
  dome.SetExtendedOptions(esoFadeStarsWithSun);
  // Stars.Add returns a reference that the test keeps and reads after later setter calls.
  TSkyDomeStar& star = dome.Stars.Add();
  dome.SetSunElevation(20);
  // Overwrites the colour the fade just gave, so only a new precomputation can change it.
  star.Color = 0x123456;
  dome.SetSunElevation(20);
  EXPECT_EQ(0x123456u, star.Color);
  dome.SetSunElevation(21);
  EXPECT_NE(0x123456u, star.Color);
}

TEST(EarthSkyDome, StarsFadeWithTheSun) {
  struct Case {
    float sun;
    std::uint32_t grey;
  };
  // Grey level for each sun height at turbidity 15: 0 at 45 degrees and above, 255 at 0 and below,
  // and 136 at 5 degrees.
  const Case cases[] = {{90, 0}, {45, 0}, {-5, 255}, {0, 255}, {5, 136}};
  for (const Case& c : cases) {
    TGLEarthSkyDome dome;
    dome.SetExtendedOptions(esoFadeStarsWithSun);
    TSkyDomeStar& star = dome.Stars.Add();
    dome.SetSunElevation(c.sun);
    dome.SetTurbidity(15);
    // Multiplying by 0x010101 copies the grey level into each of the three low bytes, so 136
    // becomes 0x888888.
    EXPECT_EQ(c.grey * 0x010101u, star.Color) << "sun " << c.sun;
  }
}

TEST(EarthSkyDome, RotatesOnTwelveHoursAtTheZenithAndNadir) {
  TGLEarthSkyDome dome;
  dome.SetExtendedOptions(esoRotateOnTwelveHours);
  TSkyDomeStar& star = dome.Stars.Add();
  // At 90 degrees, both the roll angle and the star's RA read 180, and moving the sun to 45 keeps
  // the roll at 180.
  dome.SetSunElevation(90);
  EXPECT_EQ(180, dome.RollAngle());
  EXPECT_EQ(180, star.RA);
  dome.SetSunElevation(45);
  EXPECT_EQ(180, dome.RollAngle());
}

// --- geometry

TEST(EarthSkyDome, SceneSettingsDraw2354VerticesIn49PerRing) {
  // From the counts checked below: 23 strips of 98 vertices (49 ring points in pairs) make 2254,
  // and two fans of 50 (a centre plus 49 ring points) add 100, for 2354 in all.
  for (float sun : {-90.0f, -30.0f, 0.0f, 0.5f, 45.0f, 89.9f}) {
    TGLEarthSkyDome dome;
    dome.SetSunElevation(sun);
    RecordingSink sink;
    dome.BuildDome(sink);
    EXPECT_EQ(2354u, sink.VertexCount()) << "sun " << sun;
    ASSERT_EQ(25u, sink.primitives.size());
    for (int i = 0; i < 23; ++i) {
      EXPECT_EQ(static_cast<GLenum>(GL_TRIANGLE_STRIP), sink.primitives[i].mode);
      EXPECT_EQ(98u, sink.primitives[i].positions.size());
    }
    EXPECT_EQ(50u, sink.primitives[23].positions.size());
    EXPECT_EQ(50u, sink.primitives[24].positions.size());
  }
}

TEST(EarthSkyDome, RingRunsFromMinusPiThroughTheSunToPi) {
  TGLEarthSkyDome dome;
  const Primitive ring = Record(dome).back();
  const auto& p = ring.positions;
  // The ring lies at 1 degree, so its points are cos 1° from the axis: point 1, at azimuth -pi,
  // has x = -c1, and point 25, towards the sun, has x = c1.
  const float c1 = std::cos(static_cast<float>(kDegToRad));
  EXPECT_FLOAT_EQ(-c1, p[1].x);
  EXPECT_FLOAT_EQ(0, p[1].y);
  EXPECT_FLOAT_EQ(c1, p[25].x);
  EXPECT_FLOAT_EQ(0, p[25].y);
  // The ring closes, since its last point repeats its first.
  EXPECT_EQ(p[1], p[49]);
  // Mirror images about the sun's half-plane, crowded towards the sun.
  for (int i = 1; i <= 24; ++i) {
    EXPECT_FLOAT_EQ(p[25 + i].x, p[25 - i].x);
    EXPECT_FLOAT_EQ(p[25 + i].y, -p[25 - i].y);
  }
  // The first step away from the sun is narrower than the step next to azimuth pi.
  EXPECT_LT(std::atan2(p[26].y, p[26].x), std::atan2(p[48].y, p[48].x) - std::atan2(p[47].y, p[47].x));
}

TEST(EarthSkyDome, SmallSlicesGiveSevenPointRings) {
  TGLEarthSkyDome dome;
  dome.SetSlices(3);
  // Slices below 6 are clamped to 6, which gives a ring of 7 points plus the fan's centre: 8
  // vertices.
  EXPECT_EQ(8u, Record(dome).back().positions.size());
}

TEST(EarthSkyDome, BandsAreEvenWithTheSunDownAndCrowdAroundItWhenUp) {
  TGLEarthSkyDome dome;
  dome.SetSunElevation(-10);
  std::vector<float> steps = dome.ElevationSteps();
  for (std::size_t i = 1; i < steps.size(); ++i)
    EXPECT_NEAR(89.0f / 24, 89 * (steps[i] - steps[i - 1]), 1e-4) << "band " << i;

  dome.SetSunElevation(45);
  steps = dome.ElevationSteps();
  EXPECT_EQ(0, steps[1]) << "the first band has zero height";
  // The sun's elevation over 90 gives where the middle ring sits: 45 gives 0.5 at step 13 of 24.
  EXPECT_EQ(0.5f, steps[13]) << "the middle ring sits at the sun";
  EXPECT_EQ(1, steps.back());
}

// Stacks of 2 or 3 with the sun up divide by zero and odd Stacks overshoot the zenith unless the
// upper steps are spread over the rings actually above the middle one.
TEST(EarthSkyDome, EveryStackCountClosesAtTheZenithWithoutOvershoot) {
  // For every stack count from 1 to 9, with the sun below, on and above the horizon, the steps
  // stay finite, never decrease and end at exactly 1, and the second-to-last primitive is still
  // the top fan.
  for (int stacks = 1; stacks <= 9; ++stacks) {
    for (float sun : {-20.0f, 0.0f, 30.0f, 90.0f}) {
      TGLEarthSkyDome dome;
      dome.SetStacks(stacks);
      dome.SetSunElevation(sun);
      const std::vector<float> steps = dome.ElevationSteps();
      ASSERT_EQ(static_cast<std::size_t>(stacks + 1), steps.size());
      for (std::size_t i = 1; i < steps.size(); ++i) {
        EXPECT_TRUE(std::isfinite(steps[i])) << stacks << " stacks, sun " << sun;
        EXPECT_GE(steps[i], steps[i - 1]) << stacks << " stacks, sun " << sun;
      }
      EXPECT_EQ(1, steps.back()) << stacks << " stacks, sun " << sun;
      const std::vector<Primitive> primitives = Record(dome);
      EXPECT_EQ(static_cast<GLenum>(GL_TRIANGLE_FAN), primitives[primitives.size() - 2].mode);
    }
  }
}

TEST(EarthSkyDome, EvenStacksKeepTheirSteps) {
  TGLEarthSkyDome dome;
  dome.SetStacks(6);
  dome.SetSunElevation(30);
  const float e = 30.0f / 90;
  const std::vector<float> steps = dome.ElevationSteps();
  // With 6 stacks, the middle ring is step 4, at e. The two steps below fall short of e by
  // e·(2/3)² and e·(1/3)², and the step above passes e by (1−e)·(1/2)². For e = 1/3 this gives 0,
  // 0, 0.185, 0.296, 0.333, 0.5, 1.
  const float expected[] = {0, 0, e - e * 4 / 9, e - e / 9, e, e + (1 - e) / 4, 1};
  for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_FLOAT_EQ(expected[i], steps[i]) << i;
}

TEST(EarthSkyDome, SunAtTheZenithTurnsTheUpperBandsIntoFans) {
  TGLEarthSkyDome dome;
  dome.SetSunElevation(90);
  const std::vector<Primitive> primitives = Record(dome);
  ASSERT_EQ(25u, primitives.size());
  // With the sun at the zenith, primitives 12 to 23, the bands above the middle ring, are fans
  // instead of strips, and the total stays 25.
  for (int i = 12; i < 24; ++i) EXPECT_EQ(static_cast<GLenum>(GL_TRIANGLE_FAN), primitives[i].mode) << i;
}

// --- drawing

class SkyRender : public OffscreenScene {};

TEST_F(SkyRender, TopShowsSkyAndBottomEdgeShowsHorizonHaze) {
  auto& dome = scene.Objects().AddNewChild<TGLEarthSkyDome>();
  dome.SetDirection({0, 1, 0});
  dome.SetUp({0, 0, -1});
  dome.SetSunElevation(90);
  dome.SetTurbidity(15);
  // Half the view is 22.94 degrees high at focal length 10: look up 23.94 degrees so that the
  // bottom edge lies on the dome's 1-degree ring.
  camera.SetFocalLength(10);
  auto& target = scene.Objects().AddNewChild<TGLDummyCube>();
  // A target 10·tan 23.94° ≈ 4.44 up the y axis makes the camera look up 23.94 degrees.
  target.SetPosition({0, static_cast<float>(10 * std::tan(23.94 * kDegToRad)), 0});
  camera.SetTargetObject(&target);
  RenderFrame();
  WriteSnapshot("sky_render.png", context->ReadPixels());

  // Turns a channel into the byte the frame buffer holds, rounding to nearest: 0.5 gives 128.
  const auto toByte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  const TColorVector sky = dome.CurrentSkyColor();
  // The expected colour at the bottom edge is the vertex colour for direction (1, 0, 0.0175),
  // about 1 degree up, since sin 1° ≈ 0.0175.
  const TColorVector horizon = dome.VertexColor({1, 0, 0.0175f}, 1);
  const auto top = PixelAt(kSize / 2, 0), bottom = PixelAt(kSize / 2, kSize - 1);
  EXPECT_NEAR(toByte(sky.red), top[0], 4);
  EXPECT_NEAR(toByte(sky.green), top[1], 4);
  EXPECT_NEAR(toByte(sky.blue), top[2], 4);
  EXPECT_NEAR(toByte(horizon.red), bottom[0], 6);
  EXPECT_NEAR(toByte(horizon.green), bottom[1], 6);
  EXPECT_NEAR(toByte(horizon.blue), bottom[2], 6);
  // Down the middle column, red never decreases from the top row to the bottom one.
  for (int y = 1; y < kSize; ++y) EXPECT_GE(PixelAt(kSize / 2, y)[0], PixelAt(kSize / 2, y - 1)[0]) << y;
}

TEST_F(SkyRender, EverythingDrawnLaterCoversTheSky) {
  auto& dome = scene.Objects().AddNewChild<TGLEarthSkyDome>();
  auto& shape = scene.Objects().AddNewChild<TestShape>();
  // The shape is added after the dome and drawn unlit in pure red, so red at the centre shows that
  // the dome did not hide it.
  shape.Draw = [] {
    glDisable(GL_LIGHTING);
    glColor3f(1, 0, 0);
    glBegin(GL_QUADS);
    glVertex3f(-0.3f, -0.3f, 0);
    glVertex3f(0.3f, -0.3f, 0);
    glVertex3f(0.3f, 0.3f, 0);
    glVertex3f(-0.3f, 0.3f, 0);
    glEnd();
  };
  dome.SetSunElevation(10);
  RenderFrame();
  const auto centre = PixelAt(kSize / 2, kSize / 2);
  EXPECT_EQ(255, centre[0]);
  EXPECT_EQ(0, centre[1]);
  EXPECT_NE(0, PixelAt(0, 0)[2]) << "the sky fills the rest";
  GLboolean depthWrites = GL_FALSE;
  // Once the frame is done, the depth write mask reads GL_TRUE, so the dome leaves depth writes on
  // for later drawing.
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
  EXPECT_EQ(GL_TRUE, depthWrites);
}

}  // namespace

namespace {

// --- the plain dome's decorations

TEST(SkyDome, StartsWithTwoDefaultBandsThatTheEarthDomeDrops) {
  TGLSkyDome plain;
  ASSERT_EQ(2, plain.Bands.Count());
  EXPECT_EQ(0, plain.Bands[0].StartAngle());
  EXPECT_EQ(15, plain.Bands[0].StopAngle());
  EXPECT_EQ(15, plain.Bands[1].StartAngle());
  EXPECT_EQ(90, plain.Bands[1].StopAngle());
  EXPECT_EQ(4, plain.Bands[1].Stacks());
  // The plain dome is drawn directly and stays centred on the camera's position.
  EXPECT_NE(0u, plain.ObjectStyle() & osDirectDraw);
  EXPECT_EQ(cimPosition, plain.CamInvarianceMode());
  TGLEarthSkyDome earth;
  EXPECT_EQ(0, earth.Bands.Count());
}

TEST(SkyDome, BandAnglesStayOrderedAndInRange) {
  TSkyDomeBand band;
  band.SetStopAngle(120);
  EXPECT_EQ(90, band.StopAngle());
  // A start above 90 is clamped to 90. A stop moved below the start then drags the start down with
  // it. Slices have a floor of 3 and stacks a floor of 1.
  band.SetStartAngle(95);
  EXPECT_EQ(90, band.StartAngle());
  band.SetStopAngle(-100);
  EXPECT_EQ(-90, band.StopAngle());
  EXPECT_EQ(-90, band.StartAngle()) << "the start moves along";
  band.SetSlices(1);
  EXPECT_EQ(3, band.Slices());
  band.SetStacks(0);
  EXPECT_EQ(1, band.Stacks());
}

TEST(SkyDome, BandsDrawRingsAndCloseAtAPoleWithAFan) {
  TGLSkyDome plain;
  RecordingSink sink;
  plain.Bands[0].BuildList(sink);
  ASSERT_EQ(1u, sink.primitives.size());
  // Band 0, from 0 to 15 degrees, is a single strip: 12 slices closed into 13 pairs gives 26
  // vertices.
  EXPECT_EQ(26u, sink.primitives[0].positions.size()) << "12 slices, closed: 13 pairs";
  sink.primitives.clear();
  plain.Bands[1].BuildList(sink);
  // Band 1 has 4 stacks and stops at 90, so it draws 3 strips and then a fan whose centre is the
  // pole (0, 0, 1).
  ASSERT_EQ(4u, sink.primitives.size());
  EXPECT_EQ(static_cast<GLenum>(GL_TRIANGLE_FAN), sink.primitives.back().mode);
  const TVector pole = sink.primitives.back().positions[0];
  EXPECT_NEAR(0, pole.x, 1e-6);
  EXPECT_NEAR(0, pole.y, 1e-6);
  EXPECT_FLOAT_EQ(1, pole.z);
}

}  // namespace
