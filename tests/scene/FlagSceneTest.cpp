// The flag scene as the main window describes it and as the full-screen run completes it, and
// what the frame driver, the mouse, the wheel and resizing do to it. No window: the scene alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "formats/RegisterMeshFormats.h"
#include "mesh/GLActor.h"
#include "mesh/MeshErrors.h"
#include "platform/app/ProgramFolder.h"
#include "platform/locale/TimeSeparator.h"
#include "glscene/math/VectorGeometry.h"
#include "platform/registry/Registry.h"
#include "saver/RunOptions.h"
#include "scene/FlagScene.h"
#include "tests/support/ScopedSettingsStore.h"
#include "tests/support/ScopedTemp.h"

namespace {

// Used to turn the frame driver's times into the expected cosines and the orbit's degrees into
// radians.
constexpr double kPi = std::numbers::pi;

// The stored unit vectors differ from the written ones by a few float steps at most.
void ExpectVector(const TAffineVector& actual, const TAffineVector& expected, const std::string& what) {
  // The tolerance is absolute. Near 1 a float step is about 1.2e-7, so this allows about two
  // steps. At 10 or -7 a single step is already larger than 3e-7, so a position such as the
  // Camera's (0, 0, 10) must match exactly.
  EXPECT_NEAR(actual.x, expected.x, 3e-7) << what;
  EXPECT_NEAR(actual.y, expected.y, 3e-7) << what;
  EXPECT_NEAR(actual.z, expected.z, 3e-7) << what;
}

// EXPECT_FLOAT_EQ allows only a few units in the last place, so the literals below must round to
// the very floats that were stored, alpha included.
void ExpectColor(const TGLColor& actual, const TColorVector& expected, const std::string& what) {
  const TColorVector& c = actual.Color();
  EXPECT_FLOAT_EQ(c.red, expected.red) << what;
  EXPECT_FLOAT_EQ(c.green, expected.green) << what;
  EXPECT_FLOAT_EQ(c.blue, expected.blue) << what;
  EXPECT_FLOAT_EQ(c.alpha, expected.alpha) << what;
}

// The four colours in the order ExpectFace checks them, and the order the brace lists in the
// material test are written in.
struct FaceColors {
  TColorVector ambient, diffuse, emission, specular;
};

void ExpectFace(const TGLFaceProperties& face, const FaceColors& colors, const std::string& what) {
  ExpectColor(face.Ambient, colors.ambient, what + " ambient");
  ExpectColor(face.Diffuse, colors.diffuse, what + " diffuse");
  ExpectColor(face.Emission, colors.emission, what + " emission");
  ExpectColor(face.Specular, colors.specular, what + " specular");
}

// Every TEST_F gets a fresh TFlagScene, loaded in the constructor, so drags, wheel turns and
// resizes in one test never carry into the next.
class FlagScene : public ::testing::Test {
 protected:
  FlagScene() { flag.Loaded(); }
  // Measured between absolute positions, so it stays right after Progress has turned and pitched
  // CameraCube, which holds the Camera.
  float CameraDistance() { return VectorLength(flag.Camera.AbsolutePosition() - flag.Space.AbsolutePosition()); }

  TFlagScene flag{VELMORA_MODEL_DIR};
};

// --- the fixed description

TEST_F(FlagScene, TheTreeHoldsItsNodesInChildOrder) {
  // Children are compared by address, so both the order and the identity of each node are checked.
  TGLSceneRootObject& root = flag.Scene1.Objects();
  ASSERT_EQ(root.Count(), 3);
  EXPECT_EQ(&root.Child(0), &flag.SKY);
  EXPECT_EQ(&root.Child(1), &flag.CameraCube);
  EXPECT_EQ(&root.Child(2), &flag.Space);
  EXPECT_EQ(flag.Camera.Parent(), &flag.CameraCube);
  ASSERT_EQ(flag.Space.Count(), 3);
  EXPECT_EQ(&flag.Space.Child(0), &flag.TextUser);
  EXPECT_EQ(&flag.Space.Child(1), &flag.STARS);
  EXPECT_EQ(&flag.Space.Child(2), &flag.TEXT);
  EXPECT_EQ(flag.TextTime.Parent(), &flag.TEXT);
  // Camera and TextTime are grandchildren of the root, so this needs FindChild to reach nested
  // nodes.
  for (const char* name : {"SKY", "CameraCube", "Camera", "Space", "TextUser", "STARS", "TEXT", "TextTime"})
    EXPECT_NE(root.FindChild(name), nullptr) << name;
  EXPECT_EQ(flag.STARS.Count(), 0) << "stars and stripes come only with the full-screen run";
}

TEST_F(FlagScene, NodesHaveTheirDescribedFrames) {
  ExpectVector(flag.SKY.Direction(), {0, 1, 0}, "SKY direction");
  ExpectVector(flag.SKY.Up(), {0, 0, -1}, "SKY up: the stored pitch must not turn it again");
  EXPECT_FLOAT_EQ(flag.SKY.PitchAngle(), 90);
  ExpectVector(flag.Camera.Position(), {0, 0, 10}, "Camera");
  // With Space as its target, the camera keeps aiming at the flag's node wherever the rig carries
  // it.
  EXPECT_EQ(flag.Camera.TargetObject(), &flag.Space);
  EXPECT_FLOAT_EQ(flag.Camera.DepthOfView(), 1000);
  EXPECT_FLOAT_EQ(flag.Camera.FocalLength(), 35);
  ExpectVector(flag.STARS.Position(), {-7, 0, 0}, "STARS");
  ExpectVector(flag.STARS.Direction(), {0, 0, 1}, "STARS direction");
  ExpectVector(flag.TextUser.Position(), {-6.3f, -3, 0.15f}, "TextUser");
  ExpectVector(flag.TextUser.Up(), {0, 1, 0}, "TextUser up");
  ExpectVector(flag.TextTime.Position(), {5, 50, 0}, "TextTime");
  EXPECT_FLOAT_EQ(flag.TextTime.Rotation(), 30);
  EXPECT_EQ(flag.TextTime.BitmapFont(), &flag.GLWindowsBitmapFont1);
  // The design's placeholder clock text. The frame driver's Progress rewrites it.
  EXPECT_EQ(flag.TextTime.Text(), "17:09:05");
  EXPECT_EQ(flag.TextUser.Text(), "User Text");
  EXPECT_EQ(flag.TextUser.Adjust().Horz(), haCenter);
  EXPECT_EQ(flag.TextUser.Adjust().Vert(), vaCenter);
  EXPECT_EQ(flag.TextUser.Font().Name(), "Arial");
  EXPECT_EQ(flag.TextUser.Font().Height(), -21);
  EXPECT_FLOAT_EQ(flag.TextUser.TextHeight(), 0.2f);
  EXPECT_FLOAT_EQ(flag.TextUser.Extrusion(), 0.1f);
  EXPECT_TRUE(flag.TextUser.Blended()) << "the text's material blends, so it draws last in Space";
  EXPECT_FLOAT_EQ(flag.SKY.SunElevation(), 90);
  EXPECT_FLOAT_EQ(flag.SKY.Turbidity(), 15);
  EXPECT_EQ(flag.SKY.Slices(), 48);
  EXPECT_EQ(flag.SKY.Stacks(), 24);
  EXPECT_EQ(flag.GLWindowsBitmapFont1.Font().Name(), "MS Sans Serif");
  EXPECT_EQ(flag.GLWindowsBitmapFont1.Font().Height(), -21);
  EXPECT_EQ(flag.GLWindowsBitmapFont1.Font().Style(), fsBold);
}

TEST_F(FlagScene, MaterialsCarryTheirModesFiltersAndColours) {
  // The loop below looks materials up by position, so the cases must follow the library's order.
  ASSERT_EQ(flag.GLMaterialLibrary1.Count(), 4);
  struct Case {
    const char* name;
    TBlendingMode blending;
    TGLTextureMode mode;
    TGLMinFilter minFilter;
    int width, height;
  };
  const Case cases[] = {{"Gold_Gold", bmOpaque, tmDecal, miLinearMipmapLinear, 176, 220},
                        {"Gold_Red", bmOpaque, tmDecal, miLinearMipmapLinear, 176, 220},
                        {"Gold_Gray", bmAdditive, tmBlend, miLinear, 221, 184},
                        {"TextGold", bmAdditive, tmDecal, miLinearMipmapLinear, 176, 220}};
  for (int i = 0; i < 4; ++i) {
    const Case& c = cases[i];
    TGLLibMaterial& material = flag.GLMaterialLibrary1[i];
    EXPECT_EQ(material.Name(), c.name);
    EXPECT_EQ(material.Material.BlendingMode, c.blending) << c.name;
    EXPECT_EQ(material.Material.Texture.TextureMode, c.mode) << c.name;
    EXPECT_EQ(material.Material.Texture.MinFilter, c.minFilter) << c.name;
    EXPECT_EQ(material.Material.Texture.MagFilter, maLinear) << c.name;
    EXPECT_EQ(material.Material.Texture.MappingMode, tmmSphere) << c.name;
    // An ASSERT here, so that Picture() is never read from a disabled texture.
    ASSERT_TRUE(material.Material.Texture.Enabled()) << c.name;
    EXPECT_EQ(material.Material.Texture.Picture()->width, c.width) << c.name;
    EXPECT_EQ(material.Material.Texture.Picture()->height, c.height) << c.name;
  }
  // Gold_Red keeps the library's default faces.
  const TGLMaterial& red = flag.GLMaterialLibrary1[1].Material;
  ExpectFace(red.FrontProperties, {{0.2f, 0.2f, 0.2f, 1}, {0.8f, 0.8f, 0.8f, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}},
             "library defaults");
  const TGLMaterial& gray = flag.GLMaterialLibrary1[2].Material;
  // Only red, green and blue of the environment colour are checked, reusing the vector tolerance.
  // Alpha is left out.
  ExpectVector({gray.Texture.EnvColor.red, gray.Texture.EnvColor.green, gray.Texture.EnvColor.blue}, {0, 0, 0},
               "Gold_Gray environment colour");
  ExpectFace(gray.FrontProperties, {{0.47451f, 0.427451f, 0.443137f, 0.587f}, {1, 0.976471f, 0.968627f, 1},
              {0.47451f, 0.443137f, 0.427451f, 0.468f}, {0.419608f, 0.411765f, 0.419608f, 0.405f}}, "gray front");
  ExpectFace(gray.BackProperties, {{0.443137f, 0.419608f, 0.427451f, 0.794f}, {0.435294f, 0.427451f, 0.443137f, 0.77f},
             {0.435294f, 0.411765f, 0.419608f, 0.444f}, {0.47451f, 0.396078f, 0.458824f, 0.46f}}, "gray back");
  const TGLMaterial& text = flag.GLMaterialLibrary1[3].Material;
  ExpectFace(text.FrontProperties, {{0.2f, 0.2f, 0.2f, 1}, {0.8f, 0.8f, 0.8f, 1}, {0, 0, 0, 0.96f}, {0, 0, 0, 1}},
             "text front");
  ExpectFace(text.BackProperties, {{0.2f, 0.2f, 0.2f, 0.46f}, {0.8f, 0.8f, 0.8f, 0.929f}, {0, 0, 0, 0.937f},
             {0, 0, 0, 0.929f}}, "text back");
}

// The buffer is first set to the opposite of every expected value (white, depth test, culling and
// lighting off), so each expectation proves that SetUpBuffer wrote it.
TEST(FlagSceneBuffer, ClearsBlackTestsDepthCullsAndLightsWithAmbientOnly) {
  TGLScene scene;
  TGLSceneBuffer buffer(scene, nullptr);
  buffer.BackgroundColor = {1, 1, 1, 1};
  buffer.DepthTest = buffer.FaceCulling = buffer.Lighting = false;
  TFlagScene::SetUpBuffer(buffer);
  EXPECT_FLOAT_EQ(buffer.BackgroundColor.red + buffer.BackgroundColor.green + buffer.BackgroundColor.blue, 0);
  EXPECT_TRUE(buffer.DepthTest);
  EXPECT_TRUE(buffer.FaceCulling);
  EXPECT_TRUE(buffer.Lighting);
  EXPECT_FLOAT_EQ(buffer.AmbientColor.red, 0.2f);
  EXPECT_FLOAT_EQ(buffer.AmbientColor.alpha, 1);
}

// --- the run-time assembly

class AssembledFlag : public FlagScene {
 protected:
  // Registered once for the suite, before any AddFlag loads the .3ds models.
  static void SetUpTestSuite() { RegisterMeshFormats(); }
};

TEST_F(AssembledFlag, FiftyDistinctStarsFacingTheCameraThenThirteenStripes) {
  flag.AddFlag(VELMORA_MODEL_DIR);
  // 63 children: the 50 stars at indices 0 to 49, then the 13 stripes at 50 to 62.
  ASSERT_EQ(flag.STARS.Count(), 63);
  std::set<std::pair<float, float>> places;
  for (int i = 0; i < 50; ++i) {
    auto* star = dynamic_cast<TGLFreeForm*>(&flag.STARS.Child(i));
    ASSERT_NE(star, nullptr) << i;
    EXPECT_GT(star->MeshObjects().Count(), 0) << i;
    EXPECT_EQ(star->Material.LibMaterialName(), "Gold_Gold");
    EXPECT_EQ(star->Material.MaterialLibrary(), &flag.GLMaterialLibrary1);
    EXPECT_EQ(star->MaterialLibrary(), nullptr) << "the base mesh's own library stays unset";
    ExpectVector(star->Scale(), {0.28f, 0.28f, 0.28f}, "star scale");
    ExpectVector(star->Direction(), {-1, 0, 0}, "star direction");
    ExpectVector(star->Up(), {0, 0, -1}, "star up");
    const TAffineVector& p = star->Position();
    EXPECT_EQ(p.z, 0);
    EXPECT_TRUE(p.x >= 0 && p.x <= 5.5f && p.y >= 1.66f && p.y <= 5.0f) << i;
    places.insert({p.x, p.y});
  }
  // The set drops repeated (x, y) places, so a size of 50 means no two stars share one.
  EXPECT_EQ(places.size(), 50u);
  // The expected values are worked in long double and then cast, so they round the way a float
  // does. Children 0 and 1 lie on x = 0 a step of 1/1.2 apart (1.667 and 2.5). Child 5 stands 0.55
  // across at half a step up (2.083). Child 49 is at (5.5, 6/1.2 = 5.0).
  ExpectVector(flag.STARS.Child(0).Position(), {0, static_cast<float>(2 / 1.2L), 0}, "first star");
  ExpectVector(flag.STARS.Child(1).Position(), {0, static_cast<float>(3 / 1.2L), 0}, "second star");
  ExpectVector(flag.STARS.Child(5).Position(), {0.55f, static_cast<float>(2.5L / 1.2L), 0}, "first offset star");
  ExpectVector(flag.STARS.Child(49).Position(), {5.5f, 5.0f, 0}, "last star");
}

TEST_F(AssembledFlag, StripesTakeTheirFileMaterialAndHeightByIndex) {
  flag.AddFlag(VELMORA_MODEL_DIR);
  ASSERT_EQ(flag.STARS.Count(), 63);
  // Each stripe is 0.65 below the one before: 5.0 - 12 × 0.65 = -2.8 for stripe 13.
  const float heights[] = {5.0f, 4.35f, 3.7f, 3.05f, 2.4f, 1.75f, 1.1f, 0.45f, -0.2f, -0.85f, -1.5f, -2.15f, -2.8f};
  TAffineVector shortMin, shortMax, longMin, longMax;
  for (int i = 1; i <= 13; ++i) {
    // Stripe i (1 to 13) is child 49 + i, so stripe 1 is child 50.
    auto* stripe = dynamic_cast<TGLActor*>(&flag.STARS.Child(49 + i));
    ASSERT_NE(stripe, nullptr) << i;
    // Odd stripes take the red material and even ones the grey, so stripe 1 (top) and stripe 13
    // (bottom) are both red.
    EXPECT_EQ(stripe->Material.LibMaterialName(), i % 2 == 1 ? "Gold_Red" : "Gold_Gray") << i;
    EXPECT_EQ(stripe->MaterialLibrary(), nullptr) << i;
    EXPECT_EQ(stripe->AnimationMode(), aamNone) << i;
    EXPECT_FLOAT_EQ(stripe->Position().x, 15) << i;
    EXPECT_NEAR(stripe->Position().y, heights[i - 1], 2e-6) << i;
    EXPECT_FLOAT_EQ(stripe->Position().z, -1) << i;
    // Extents are read only for the top and bottom stripes, to compare a short stripe with a long
    // one.
    if (i == 1) stripe->GetExtents(shortMin, shortMax);
    if (i == 13) stripe->GetExtents(longMin, longMax);
  }
  EXPECT_GT(shortMin.x, longMin.x + 5) << "stripes 1-6 start beside the canton, 7-13 at the flag's left edge";
  EXPECT_NEAR(shortMax.x, longMax.x, 0.01);
}

TEST_F(AssembledFlag, AMissingModelFileStopsTheAssemblyWithItsPath) {
  // An empty folder, so the very first model read fails.
  test_support::ScopedTempFolder empty{"velmora-nomodels"};
  try {
    flag.AddFlag(empty.Path());
    // Reached only if AddFlag returned without throwing.
    FAIL() << "no error";
  } catch (const EFOpenError& error) {
    // The path as users read paths here: one separator throughout, the system's.
    std::string path = empty.Path() + "/velmoras.3ds";
    // On a system whose separator is not '/', every separator in the expected message becomes that
    // one.
    std::replace(path.begin(), path.end(), '/', kPathSeparator);
    EXPECT_EQ(std::string(error.what()), "File not found: \"" + path + "\"");
  }
  EXPECT_EQ(flag.STARS.Count(), 1) << "the node made before the load stays";
}

// The window and the snapshot both complete the scene this way.
TEST(CompletedFlag, TheRunsTextWinsOverTheStoredOneWhichStaysAsItWas) {
  // Keeps this test's writes under Software\Drennick apart from any other settings.
  test_support::ScopedSettingsStore store;
  struct Case {
    std::optional<std::string> runText;
    const char* stored;  // the stored Text; null: the integer 1, a value of the wrong type
    const char* shown;   // after the ten spaces
    const char* reported;
  };
  // A stored value of the wrong type is reported through the callback, and the design's "User
  // Text" is shown unless the run gives its own.
  const Case cases[] = {
      {std::nullopt, "Stored", "Stored", ""},
      {"  From the command line\t", "Stored", "From the command line", ""},
      {"", "Stored", "", ""},  // an empty text given on purpose is still the run's text
      {std::nullopt, nullptr, "User Text", "Invalid data type for 'Text'"},
      {"Given", nullptr, "Given", ""},
  };
  // Each call returns a new registry object with the key opened, creating it if it is missing.
  const auto drennick = [] {
    TRegistry registry;
    EXPECT_TRUE(registry.OpenKey("Software\\Drennick", true));
    return registry;
  };
  for (const Case& c : cases) {
    // Written before each scene is built, so each case reads only its own stored value.
    if (c.stored != nullptr) drennick().WriteString("Text", c.stored);
    else drennick().WriteInteger("Text", 1);
    TFlagScene flag(VELMORA_MODEL_DIR);
    flag.Loaded();
    std::string reported;
    // Only errors passed to the callback land in reported. An empty string means nothing was
    // reported.
    flag.CompleteFullScreenScene(VELMORA_MODEL_DIR, c.runText, std::nullopt, [&](const std::exception& error) { reported = error.what(); });
    EXPECT_EQ(flag.STARS.Count(), 63) << c.runText.value_or("(none)");
    // The design's "User Text" stands as it is. Every other text is shown after ten spaces.
    const std::string shown = c.shown == std::string("User Text") ? c.shown : "          " + std::string(c.shown);
    EXPECT_EQ(flag.TextUser.Text(), shown) << c.runText.value_or("(none)");
    EXPECT_EQ(reported, c.reported) << c.runText.value_or("(none)");
    EXPECT_FLOAT_EQ(flag.TextUser.TextHeight(), 0.2f) << "no size given: the design's";
    if (c.stored != nullptr) EXPECT_EQ(drennick().ReadString("Text"), c.stored) << "the run's text is never stored";
    else EXPECT_EQ(drennick().ReadInteger("Text"), 1) << "the run's text is never stored";
  }
}

TEST(CompletedFlag, TheTextHeightFollowsTheRunsTextSize) {
  test_support::ScopedSettingsStore store;
  // Each size goes through ParseRunOptions, just as a command line would give it. No --text is
  // passed, so run.text comes from the parse alone.
  for (const char* size : {"0.1", "0.2", "0.75", "1"}) {
    const TRunOptions run = ParseRunOptions({"/s", "--text-size", size});
    TFlagScene flag(VELMORA_MODEL_DIR);
    flag.Loaded();
    flag.CompleteFullScreenScene(VELMORA_MODEL_DIR, run.text, run.textSize, [](const std::exception&) {});
    EXPECT_FLOAT_EQ(flag.TextUser.TextHeight(), std::stof(size)) << size;
    EXPECT_EQ(flag.TextUser.Text(), "          Your 3D text") << size;
  }
}

TEST(CompletedFlag, AMissingModelFileStopsBeforeTheText) {
  test_support::ScopedTempFolder empty{"velmora-nomodels"};
  TFlagScene flag(VELMORA_MODEL_DIR);
  flag.Loaded();
  // The model load throws before any text is applied, so TextUser still holds the design's text.
  EXPECT_THROW(flag.CompleteFullScreenScene(empty.Path(), "Given", std::nullopt, [](const std::exception&) {}), EFOpenError);
  EXPECT_EQ(flag.TextUser.Text(), "User Text");
}

TEST_F(FlagScene, TheUserTextStandsTrimmedAfterTenSpacesAsStored) {
  const std::string tenSpaces(10, ' ');
  const auto repeated = [](const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t k = 0; k < times; ++k) text += piece;
    return text;
  };
  // Leading and trailing blanks, tabs and line ends are trimmed before the ten spaces are added.
  // An empty text leaves only the ten spaces. The cut counts characters, not bytes: 600 two-byte
  // characters keep 500 (1000 bytes), and after the "x" the four-byte characters keep 499.
  const std::pair<std::string, std::string> cases[] = {
      {"", tenSpaces},
      {"Hello", tenSpaces + "Hello"},
      {" \t Hi there \r\n", tenSpaces + "Hi there"},
      {"Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xCE\xA9mega", tenSpaces + "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xCE\xA9mega"},
      // A text of any length draws its first 500 characters, never a part of a character's bytes.
      {std::string(kMaxShownTextCharacters, 'x') + "cut", tenSpaces + std::string(kMaxShownTextCharacters, 'x')},
      {repeated("\xC3\xBC", 600), tenSpaces + repeated("\xC3\xBC", kMaxShownTextCharacters)},
      {"x" + repeated("\xF0\x9F\x98\x80", 600), tenSpaces + "x" + repeated("\xF0\x9F\x98\x80", kMaxShownTextCharacters - 1)},
      {std::string(1 << 20, 'y'), tenSpaces + std::string(kMaxShownTextCharacters, 'y')}};
  for (const auto& [stored, shown] : cases) {
    flag.ShowUserText(stored);
    EXPECT_EQ(flag.TextUser.Text(), shown) << "[" << stored << "]";
  }
}

// --- the frame driver

TEST_F(FlagScene, ProgressSwingsTheRigMovesTheSunAndRewritesTheClock) {
  struct Case {
    double newTime;
    float turn, pitch, sun;
  };
  // The cases trace turn = 50·cos(t/5), pitch = 45·cos(t/3) and sun = 90·cos(t/10). At t = 5π the
  // turn is cos(π)·50 = -50 and the sun is cos(π/2)·90 = 0. At t = 10π the sun reaches cos(π)·90 =
  // -90.
  const Case cases[] = {{0, 50, 45, 90},
                        {3 * kPi, static_cast<float>(std::cos(3 * kPi / 5) * 50), -45,
                         static_cast<float>(std::cos(3 * kPi / 10) * 90)},
                        {5 * kPi, -50, static_cast<float>(std::cos(5 * kPi / 3) * 45), 0},
                        {10 * kPi, 50, static_cast<float>(std::cos(10 * kPi / 3) * 45), -90}};
  for (const Case& c : cases) {
    // Cleared first, so the checks below prove that Progress wrote the clock again.
    flag.TextTime.SetText("");
    flag.Progress(c.newTime);
    EXPECT_NEAR(flag.CameraCube.TurnAngle(), c.turn, 1e-4) << c.newTime;
    EXPECT_NEAR(flag.CameraCube.PitchAngle(), c.pitch, 1e-4) << c.newTime;
    EXPECT_NEAR(flag.SKY.SunElevation(), c.sun, 1e-4) << c.newTime;
    const std::string separator = UserTimeSeparator();
    // Six digits and two separators. The user's separator may be longer than one byte, so the
    // positions are worked from its size.
    ASSERT_EQ(flag.TextTime.Text().size(), 6 + 2 * separator.size());
    EXPECT_EQ(flag.TextTime.Text().substr(2, separator.size()), separator);
    EXPECT_EQ(flag.TextTime.Text().substr(4 + separator.size(), separator.size()), separator);
  }
}

TEST_F(FlagScene, TheRigTurnsAboutItsOwnAxesWithoutTiltingTheCameraUp) {
  // At time 0 the rig turns 50 degrees and pitches 45, as in the cases above.
  flag.Progress(0);
  // Turn 50 then pitch 45 about the turned axes: the camera leaves its start and keeps its distance.
  EXPECT_NEAR(CameraDistance(), 10, 1e-4);
  const TAffineVector eye = flag.Camera.AbsolutePosition();
  // Both coordinates move well off zero only if both the turn and the pitch were applied.
  EXPECT_GT(std::abs(eye.x), 1);
  EXPECT_GT(std::abs(eye.y), 1);
  ExpectVector(flag.Camera.Up(), {0, 1, 0}, "camera up as stored");
}

TEST(Clock, ShowsTheLocalTimeAsTwoDigitHoursMinutesSeconds) {
  const std::string text = ClockText();
  ASSERT_EQ(text.size(), 8u);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  EXPECT_EQ(std::stoi(text.substr(0, 2)), local.tm_hour);
  // Minutes may differ by one, since the clock and this check read the time at slightly different
  // moments.
  EXPECT_LE(std::abs(std::stoi(text.substr(3, 2)) - local.tm_min), 1);
}

// --- mouse, wheel and resizing

TEST_F(FlagScene, AMoveWithTheButtonUpOnlyRecordsThePosition) {
  const TAffineVector before = flag.Camera.Position();
  // The position is kept so that a later drag measures from it.
  flag.MouseMove(false, 300, 200);
  ExpectVector(flag.Camera.Position(), before, "camera");
  EXPECT_EQ(flag.LastMouseX(), 300);
  EXPECT_EQ(flag.LastMouseY(), 200);
}

TEST_F(FlagScene, ALeftDragOrbitsOneDegreePerPixelFromTheClickAtAConstantDistance) {
  // The click sets the point that the drag's pixels are measured from.
  flag.MouseDown(100, 100);
  flag.MouseMove(true, 70, 100);  // 30 pixels left: a turn of +30 degrees about the up axis
  const TAffineVector eye = flag.Camera.Position();
  // From (0, 0, 10): x = 10·sin 30° = 5 and z = 10·cos 30° ≈ 8.66.
  EXPECT_NEAR(eye.x, 10 * std::sin(30 * kPi / 180), 1e-3);
  EXPECT_NEAR(eye.z, 10 * std::cos(30 * kPi / 180), 1e-3);
  EXPECT_NEAR(CameraDistance(), 10, 1e-4);
  flag.MouseMove(true, 70, 10000);  // far down the screen: the pitch stops short of the pole
  // The angle between the camera's direction and +y. 0.025 radians is about 1.4 degrees short of
  // the pole.
  const float fromUp = std::acos(VectorNormalize(flag.Camera.Position()).y);
  EXPECT_NEAR(fromUp, 0.025, 1e-3);
  EXPECT_NEAR(CameraDistance(), 10, 1e-3);
}

TEST_F(FlagScene, TheWheelScalesTheDistanceByPowersOfOnePointOne) {
  struct Case {
    int delta;
    double ratio;
  };
  // Each 120 of delta scales the distance by 1.1, so 60 gives √1.1. After these cases the total is
  // 1 - 1 + 2 + 0.5 = 2.5 notches out, which the -240 and -60 below undo.
  const Case cases[] = {{120, 1.1}, {-120, 1 / 1.1}, {240, 1.21}, {60, std::sqrt(1.1)}};
  for (const Case& c : cases) {
    const float before = CameraDistance();
    flag.MouseWheel(c.delta);
    EXPECT_NEAR(CameraDistance() / before, c.ratio, 1e-5) << c.delta;
  }
  flag.MouseWheel(-240);
  flag.MouseWheel(-60);
  for (int i = 0; i < 20; ++i) flag.MouseWheel(120);
  for (int i = 0; i < 20; ++i) flag.MouseWheel(-120);
  // Twenty notches out and twenty back, ending at 10 within 1e-3.
  EXPECT_NEAR(CameraDistance(), 10, 1e-3) << "n notches away and n back return within rounding";
}

TEST_F(FlagScene, ResizingKeepsTheHorizontalAngleOfView) {
  // Each focal length is width / 20 (1280 → 64, 19 → 0.95), except width 0, which gives 1.
  const std::pair<int, float> cases[] = {{1280, 64}, {887, 44.35f}, {1920, 96}, {19, 0.95f}, {0, 1}};
  for (const auto& [width, focal] : cases) {
    flag.Resize(width);
    EXPECT_FLOAT_EQ(flag.Camera.FocalLength(), focal) << width;
    // Widths under 100 are left out of the angle check.
    if (width < 100) continue;
    // With focal = width / 20, the half angle is atan(25.4 × 20 / 384) = atan(1.3229) ≈ 52.92°.
    // That gives 105.83° whatever the width.
    const double half = std::atan(25.4 * width / (384.0 * flag.Camera.FocalLength()));
    EXPECT_NEAR(2 * half * 180 / kPi, 105.83, 0.01) << width;
  }
}

}  // namespace
