/*
 * Builds the flag scene in two stages and then animates it. The constructor makes the materials,
 * then the clock's bitmap font, then the fixed nodes, which refer to materials by name. Every node
 * stays in the loading state until Loaded. At run time CompleteFullScreenScene adds the stars and
 * stripes from the model files and sets the user's text. Progress, called with the frame driver's
 * time, moves the camera rig, the sun and the clock. The mouse handlers share lastX_ and lastY_ so
 * that a drag orbits by the distance moved since the last event.
 */
#include "scene/FlagScene.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>

#include "assets/Assets.h"
#include "formats/RegisterMeshFormats.h"
#include "mesh/GLActor.h"
#include "mesh/MeshErrors.h"
#include "platform/app/ProgramFolder.h"
#include "platform/locale/TimeSeparator.h"
#include "settings/UserText.h"

// Sections: building the fixed description; materials; run-time assembly; the window's events.

namespace {

// Puts each child into the loading state as soon as it is created. The constructor's member
// initializers build the whole tree through this, so no node leaves the loading state before
// Loaded().
template <class T>
T& AddLoadingChild(TGLBaseSceneObject& parent) {
  T& child = parent.AddNewChild<T>();
  child.BeginLoading();
  return child;
}

void UseLibraryMaterial(TGLMaterialObject& object, TGLMaterialLibrary& library, const char* name) {
  object.Material.SetMaterialLibrary(&library);
  object.Material.SetLibMaterialName(name);
}

}  // namespace

// --- building the fixed description

TFlagScene::TFlagScene(const std::string& pictureFolder)
    : SKY(AddLoadingChild<TGLEarthSkyDome>(Scene1.Objects())),
      CameraCube(AddLoadingChild<TGLDummyCube>(Scene1.Objects())),
      Camera(AddLoadingChild<TGLCamera>(CameraCube)),
      Space(AddLoadingChild<TGLDummyCube>(Scene1.Objects())),
      TextUser(AddLoadingChild<TGLSpaceText>(Space)),
      STARS(AddLoadingChild<TGLDummyCube>(Space)),
      TEXT(AddLoadingChild<TGLDummyCube>(Space)),
      TextTime(AddLoadingChild<TGLHUDText>(TEXT)) {
  // Materials are created first, so the library already holds TextGold when SetUpNodes gives it to
  // TextUser.
  SetUpMaterials(pictureFolder);
  TFont font;
  font.SetStyle(fsBold);
  font.SetHeight(-21);
  font.SetColor(0x00FFFFFF);
  GLWindowsBitmapFont1.SetFont(font);
  SetUpNodes();
}

void TFlagScene::SetUpNodes() {
  SKY.SetName("SKY");
  SKY.SetDirection({0, 1, 0});
  SKY.SetUp({0, 0, -1});
  SKY.SetPitchAngle(90);  // stored only: the description holds the final orientation
  // Progress overwrites the sun's elevation on every frame. This value only covers the time before
  // the first step.
  SKY.SetSunElevation(90);
  SKY.SetTurbidity(15);
  SKY.SetExtendedOptions(0);
  SKY.SetSlices(48);
  SKY.SetStacks(24);

  CameraCube.SetName("CameraCube");
  Camera.SetName("Camera");
  Camera.SetPosition({0, 0, 10});
  Camera.SetUp({0, 1, 0});
  // The camera sits 10 units from the rig along z and keeps aiming at Space, which MouseMove
  // orbits around and MouseWheel moves towards or away from.
  Camera.SetTargetObject(&Space);
  Camera.SetDepthOfView(1000);
  Camera.SetFocalLength(35);
  Space.SetName("Space");

  TextUser.SetName("TextUser");
  TextUser.SetPosition({-6.3f, -3, 0.15f});
  TextUser.SetUp({0, 1, 0});
  UseLibraryMaterial(TextUser, GLMaterialLibrary1, "TextGold");
  TextUser.SetExtrusion(0.1f);
  TFont font;
  font.SetName("Arial");
  font.SetStyle(fsBold);
  font.SetHeight(-21);
  TextUser.SetFont(font);
  // This 0.2 is the default height. CompleteFullScreenScene replaces it when --text-size is given.
  TextUser.SetTextHeight(0.2f);
  TextUser.Adjust().SetHorz(haCenter);
  TextUser.Adjust().SetVert(vaCenter);
  // ShowUserText replaces this text in a full-screen run.
  TextUser.SetText("User Text");

  STARS.SetName("STARS");
  // STARS is the parent of all 50 stars and all 13 stripes, so every position given in AddStar and
  // AddStripe is relative to this x of -7.
  STARS.SetPosition({-7, 0, 0});
  STARS.SetDirection({0, 0, 1});
  STARS.SetUp({0, 1, 0});

  TEXT.SetName("TEXT");
  TEXT.SetCubeSize(1);
  TextTime.SetName("TextTime");
  TextTime.SetPosition({5, 50, 0});
  TextTime.SetBitmapFont(&GLWindowsBitmapFont1);
  TextTime.SetRotation(30);
  TextTime.SetAlignment(taLeftJustify);
  TextTime.SetLayout(tlTop);
  TextTime.SetModulateColor({0.45f, 0.45f, 0.45f, 1});
  // Progress rewrites this text with ClockText on every frame.
  TextTime.SetText("17:09:05");
}

void TFlagScene::Loaded() { Scene1.Loaded(); }

void TFlagScene::SetUpBuffer(TGLSceneBuffer& buffer) {
  buffer.BackgroundColor = {0, 0, 0, 1};
  buffer.DepthTest = true;
  buffer.FaceCulling = true;
  buffer.Lighting = true;
  buffer.AmbientColor = {0.2f, 0.2f, 0.2f, 1};
}

// --- materials

namespace {

// Adds a sphere-mapped material and returns it so the caller can tune it further. A picture that
// loads with no pixels is recorded in unloaded by name and gets no image, but the material is
// still added under its name.
TGLLibMaterial& AddSphereMapped(TGLMaterialLibrary& library, const char* name, const std::string& pictureFolder,
                                const char* pictureName, std::vector<std::string>& unloaded) {
  TGLLibMaterial& material = library.Add(name);
  Image picture = LoadPicture(pictureFolder, pictureName);
  if (picture.pixels.empty()) unloaded.emplace_back(pictureName);
  else material.Material.Texture.SetImage(std::make_shared<const Image>(std::move(picture)));
  material.Material.Texture.Disabled = false;
  material.Material.Texture.MappingMode = tmmSphere;
  return material;
}

void SetFace(TGLFaceProperties& face, const TColorVector& ambient, const TColorVector& diffuse,
             const TColorVector& emission, const TColorVector& specular) {
  face.Ambient.SetColor(ambient);
  face.Diffuse.SetColor(diffuse);
  face.Emission.SetColor(emission);
  face.Specular.SetColor(specular);
}

}  // namespace

// Four materials are created. Gold_Gold and Gold_Red keep the defaults; Gold_Gray and TextGold
// also get additive blending and face colours.
void TFlagScene::SetUpMaterials(const std::string& pictureFolder) {
  AddSphereMapped(GLMaterialLibrary1, "Gold_Gold", pictureFolder, "gold-gold.jpg", unloadedPictures_);
  AddSphereMapped(GLMaterialLibrary1, "Gold_Red", pictureFolder, "gold-red.jpg", unloadedPictures_);

  // The gray stripes blend their texture additively, with a black environment colour and linear
  // minification.
  TGLMaterial& gray =
      AddSphereMapped(GLMaterialLibrary1, "Gold_Gray", pictureFolder, "gold-gray.jpg", unloadedPictures_).Material;
  gray.BlendingMode = bmAdditive;
  gray.Texture.TextureMode = tmBlend;
  gray.Texture.EnvColor = {0, 0, 0, 0};
  gray.Texture.MinFilter = miLinear;
  SetFace(gray.FrontProperties, {0.47451f, 0.427451f, 0.443137f, 0.587f}, {1, 0.976471f, 0.968627f, 1},
          {0.47451f, 0.443137f, 0.427451f, 0.468f}, {0.419608f, 0.411765f, 0.419608f, 0.405f});
  SetFace(gray.BackProperties, {0.443137f, 0.419608f, 0.427451f, 0.794f}, {0.435294f, 0.427451f, 0.443137f, 0.77f},
          {0.435294f, 0.411765f, 0.419608f, 0.444f}, {0.47451f, 0.396078f, 0.458824f, 0.46f});

  TGLMaterial& text =
      AddSphereMapped(GLMaterialLibrary1, "TextGold", pictureFolder, "text-gold.jpg", unloadedPictures_).Material;
  text.BlendingMode = bmAdditive;
  // Only the front emission's alpha is set here; its colour stays black.
  text.FrontProperties.Emission.SetColor({0, 0, 0, 0.96f});
  SetFace(text.BackProperties, {0.2f, 0.2f, 0.2f, 0.46f}, {0.8f, 0.8f, 0.8f, 0.929f}, {0, 0, 0, 0.937f},
          {0, 0, 0, 0.929f});
}

// --- run-time assembly

void TFlagScene::CompleteFullScreenScene(const std::string& modelFolder, const std::optional<std::string>& runText,
                                         std::optional<double> textHeight,
                                         const std::function<void(const std::exception&)>& reportTextError) {
  // This must run before AddFlag, which loads the .3ds and .smd model files.
  RegisterMeshFormats();
  AddFlag(modelFolder);
  // A given height replaces the 0.2 set in SetUpNodes. Anything else keeps it.
  if (textHeight) TextUser.SetTextHeight(static_cast<float>(*textHeight));
  try {
    // Text given on the command line wins over the stored text. Errors from reading or showing the
    // text go to reportTextError, while errors from AddFlag above propagate to the caller.
    ShowUserText(runText ? *runText : ReadUserText());
  } catch (const std::exception& error) {
    reportTextError(error);
  }
}

namespace {

// A reader's error tells what is wrong and where in the file; the user also needs to know which
// file. A file that is not there already says its path.
template <class Load>
void NamingTheFile(const std::string& path, Load load) {
  // EFOpenError is caught first, so it passes on unchanged. An EMeshError is caught by non-const
  // reference, so SetPlace changes the thrown object itself and the bare throw rethrows it.
  try {
    load();
  } catch (const EFOpenError&) {
    throw;
  } catch (EMeshError& error) {
    if (error.Place().find(path) == std::string::npos) {
      error.SetPlace(error.Place().empty() ? path : path + ", " + error.Place());
    }
    throw;
  }
}

}  // namespace

void TFlagScene::AddFlag(const std::string& modelFolder) {
  // Every star loads this same file.
  const std::string starPath = PathInFolder(modelFolder, kStarModelFile);
  NamingTheFile(starPath, [&] {
    // There are six whole columns (c = 0 to 5), each with rows 2 to 6, making 30 stars. Between
    // them sit five half columns (0.5 to 4.5), each with rows 2.5 to 5.5, making 20 more. Together
    // that is 50 stars.
    for (int c = 0; c <= 5; ++c) {
      for (int r = 2; r <= 6; ++r) AddStar(starPath, c, r);
      if (c < 5)
        for (long double r = 2.5L; r <= 5.5L; r += 1) AddStar(starPath, c + 0.5L, r);
    }
  });
  // The stripes go downward from y = 5 in steps of 0.65, so stripe 13 sits at 5 − 12 × 0.65 =
  // −2.8.
  double y = 5.0;
  for (int i = 1; i <= 13; ++i) {
    // Each stripe wraps its own load in NamingTheFile, because the short and long stripes come
    // from different files.
    AddStripe(modelFolder, i, y);
    y -= 0.65;
  }
}

void TFlagScene::AddStar(const std::string& starPath, long double column, long double row) {
  auto& star = STARS.AddNewChild<TGLFreeForm>();
  star.LoadMeshFile(starPath);
  UseLibraryMaterial(star, GLMaterialLibrary1, "Gold_Gold");
  // For example, column 0.5 and row 2.5 give x = 0.55 and y ≈ 2.083. Column 5 and row 6 give (5.5,
  // 5).
  star.SetPosition({static_cast<float>(column * 1.1L), static_cast<float>(row / 1.2L), 0});
  TAffineVector scale = star.Scale();
  scale.x = 0.28f;
  // The scale's y and z copy x, so the star is scaled evenly to 0.28.
  scale.y = scale.z = scale.x;
  star.SetScale(scale);
  star.SetRollAngle(90);
  star.SetPitchAngle(90);
}

// Stripe 1 is the top one; the six beside the canton are short. Odd stripes are red, even grey.
void TFlagScene::AddStripe(const std::string& modelFolder, int index, double y) {
  auto& stripe = STARS.AddNewChild<TGLActor>();
  stripe.Material.SetMaterialLibrary(&GLMaterialLibrary1);
  // Stripes 1 to 6 use the short model and stripes 7 to 13 the long one.
  const std::string path = PathInFolder(modelFolder, index <= 6 ? kShortStripeFile : kLongStripeFile);
  NamingTheFile(path, [&] { stripe.LoadMeshFile(path); });
  stripe.Material.SetLibMaterialName(index % 2 == 1 ? "Gold_Red" : "Gold_Gray");
  // Each stripe sits at x = 15 and z = −1 relative to STARS, behind the stars, which lie at z = 0.
  stripe.SetPosition({15, static_cast<float>(y), -1});
}

namespace {

// The UTF-8 text up to its count-th character, never cut inside a character's bytes.
std::string FirstCharacters(const std::string& text, std::size_t count) {
  // Counts every byte that is not a continuation byte (10xxxxxx) as the start of a character. When
  // it reaches the start of the character with index count, it returns the bytes before it. For
  // example, with "aé b" and a count of 2, the character starts are at bytes 0, 1 and 3, so the
  // result is the first 3 bytes, "aé". A count of 0 gives an empty string. Shorter text is
  // returned whole.
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool startsACharacter = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    if (startsACharacter && characters++ == count) return text.substr(0, i);
  }
  return text;
}

}  // namespace

void TFlagScene::ShowUserText(const std::string& storedText) {
  // The text is trimmed before it is cut, so leading blanks do not use up the character limit. The
  // ten spaces are added after the cut.
  TextUser.SetText("          " + FirstCharacters(TrimText(storedText), kMaxShownTextCharacters));
}

// --- the window's events

std::string ClockText() {
  // The locale is read once: the clock is rewritten every frame.
  static const std::string separator = UserTimeSeparator();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills the caller's own std::tm instead of shared static storage.
  localtime_r(&now, &local);
  char text[32];
  // Each field is printed with at least two digits, so 9:05:03 appears as "09", "05", "03" around
  // the separators.
  std::snprintf(text, sizeof text, "%02d%s%02d%s%02d", local.tm_hour, separator.c_str(), local.tm_min,
                separator.c_str(), local.tm_sec);
  return text;
}

// At newTime = 0 the rig is turned 50° and pitched 45°, and the sun is at 90°. The cosines repeat
// roughly every 31.4 s for the turn, 18.8 s for the pitch and 62.8 s for the sun, which swings
// between +90 and −90.
void TFlagScene::Progress(double newTime) {
  TextTime.SetText(ClockText());
  CameraCube.SetTurnAngle(static_cast<float>(std::cos(newTime / 5) * 50));
  CameraCube.SetPitchAngle(static_cast<float>(std::cos(newTime / 3) * 45));
  SKY.SetSunElevation(static_cast<float>(std::cos(newTime / 10) * 90));
}

void TFlagScene::MouseDown(int x, int y) {
  lastX_ = x;
  lastY_ = y;
}

void TFlagScene::MouseMove(bool leftButtonDown, int x, int y) {
  // Vertical movement goes to the first argument and horizontal movement to the second. A drag 10
  // pixels to the right gives −10 for the second.
  if (leftButtonDown) Camera.MoveAroundTarget(static_cast<float>(lastY_ - y), static_cast<float>(lastX_ - x));
  lastX_ = x;
  lastY_ = y;
}

void TFlagScene::MouseWheel(int wheelDelta) {
  // One notch of +120 gives 1.1. Two notches of −240 give 1.1^−2 ≈ 0.826.
  const long double ratio = std::pow(1.1L, wheelDelta / 120.0L);
  Camera.AdjustDistanceToTarget(static_cast<float>(ratio));
}

void TFlagScene::Resize(int windowWidth) { Camera.SetFocalLength(FocalLengthForWidth(windowWidth)); }

// The focal length is 5% of the width in pixels. For example, 1920 gives 96 and 1280 gives 64.
float FocalLengthForWidth(int width) { return static_cast<float>((width * 50) / 1000.0); }
