#pragma once
// The flag scene without a window: the fixed nodes of the main window's description (sky, camera
// rig, the flag's holder, the user's text and the clock), the material library and the bitmap
// font they draw with, the run-time assembly of the flag from the model files, and what the
// frame driver, the mouse, the wheel and a resize do to it. The main window owns one and feeds
// it its events; a snapshot builds one offscreen (scene/Snapshot.h).
//
// Construction leaves every node in the loading state (angle setters only store); Loaded() ends
// it. Throws FontNotInstalledError when the clock's font is missing.
#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "glscene/GLCamera.h"
#include "glscene/GLMaterial.h"
#include "glscene/GLScene.h"
#include "glscene/GLSceneBuffer.h"
#include "sky/GLEarthSkyDome.h"
#include "text/GLHUDText.h"
#include "text/GLSpaceText.h"
#include "text/GLWindowsBitmapFont.h"

// The most characters of the user's text the scene draws: a line of lettering across the screen
// holds far fewer, and a text of any length must neither slow the frames nor delay the end of a
// run. The settings keep the whole text.
inline constexpr std::size_t kMaxShownTextCharacters = 500;

// The model files, in the program's folder.
inline constexpr const char* kStarModelFile = "velmoras.3ds";
inline constexpr const char* kShortStripeFile = "velmora1.smd";
inline constexpr const char* kLongStripeFile = "velmora2.smd";

class TFlagScene {
 public:
  // pictureFolder: where the four material pictures lie, where the platform keeps them beside
  // the program (assets/Assets.h; a missing one says so on stderr and leaves its material
  // untextured).
  explicit TFlagScene(const std::string& pictureFolder);
  TFlagScene(const TFlagScene&) = delete;
  TFlagScene& operator=(const TFlagScene&) = delete;

  // Declared before the scene so that the nodes that draw with them go first.
  TGLMaterialLibrary GLMaterialLibrary1;
  TGLWindowsBitmapFont GLWindowsBitmapFont1;
  TGLScene Scene1;

  TGLEarthSkyDome& SKY;
  TGLDummyCube& CameraCube;
  TGLCamera& Camera;
  TGLDummyCube& Space;
  TGLSpaceText& TextUser;
  TGLDummyCube& STARS;
  TGLDummyCube& TEXT;
  TGLHUDText& TextTime;

  // The after-load call of every node.
  void Loaded();
  // The viewer's buffer settings: black background, depth test, back faces culled, lighting
  // with a global ambient of 0.2 and no lights.
  static void SetUpBuffer(TGLSceneBuffer& buffer);

  // --- run-time assembly (full-screen run only). modelFolder has no trailing slash.
  // The whole run-time part, for the window and the snapshot alike: the flag (AddFlag), then the
  // run's text, runText when given (never stored), else the stored text, textHeight high when
  // given. A model file that cannot be loaded throws its load error and nothing more is added; a
  // stored text that cannot be read goes to reportTextError and the text node keeps its own text.
  void CompleteFullScreenScene(const std::string& modelFolder, const std::optional<std::string>& runText,
                               std::optional<double> textHeight,
                               const std::function<void(const std::exception&)>& reportTextError);
  // 50 stars, then 13 stripes, under STARS. A model file that cannot be loaded throws its load
  // error (EFOpenError "File not found: ..." for a missing one; any other EMeshError's place
  // begins with the file's path); what was added stays.
  void AddFlag(const std::string& modelFolder);
  // One star from starModel at (column * 1.1, row / 1.2, 0), scale 0.28, rolled 90 then
  // pitched 90.
  void AddStar(const std::string& starPath, long double column, long double row);
  // The user's UTF-8 text, trimmed, at most its first kMaxShownTextCharacters characters, after ten
  // spaces.
  void ShowUserText(const std::string& storedText);

  // --- the window's events
  // newTime: seconds since the frame driver started. Clock, rig turn, rig pitch, sun.
  void Progress(double newTime);
  // Viewer pixels.
  void MouseDown(int x, int y);
  // Orbits one degree per pixel while the left button is down; always records the position.
  void MouseMove(bool leftButtonDown, int x, int y);
  // 120 per notch, positive away from the user: the camera moves to 1.1^(delta/120) times its
  // distance from Space.
  void MouseWheel(int wheelDelta);
  // The window's width in pixels: the focal length follows it, keeping the angle of view.
  void Resize(int windowWidth);

  // The material pictures that could not be loaded (their materials are untextured).
  const std::vector<std::string>& UnloadedPictures() const { return unloadedPictures_; }

  int LastMouseX() const { return lastX_; }
  int LastMouseY() const { return lastY_; }

 private:
  void SetUpMaterials(const std::string& pictureFolder);
  void SetUpNodes();
  void AddStripe(const std::string& modelFolder, int index, double y);

  std::vector<std::string> unloadedPictures_;
  int lastX_ = 0;
  int lastY_ = 0;
};

// The camera's focal length for a picture width pixels wide: it grows with the width, so every
// picture shows the same horizontal angle of view.
float FocalLengthForWidth(int width);

// The local time of day as the clock shows it: "hh:mm:ss", 24 hours, with the user's locale's time
// separator for each colon.
std::string ClockText();
