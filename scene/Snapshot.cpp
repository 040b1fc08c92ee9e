#include "scene/Snapshot.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "platform/app/ProgramFolder.h"
#include "platform/fonts/Windows1252.h"
#include "platform/gl/GLEntryPoints.h"
#include "platform/gl/OffscreenContext.h"
#include "platform/image/Image.h"
#include "glscene/GLCadencer.h"
#include "glscene/GLSceneBuffer.h"
#include "scene/FlagScene.h"
#include "scene/FrameLog.h"
#include "scene/MonitorLayout.h"

namespace {

// The rig's orientation is the sum of every step's turn and pitch, each about the rig's axes of
// its moment, so one jump to the time would leave it elsewhere than a run that got there frame by
// frame.
constexpr double kStepsPerSecond = 60;

// Steps of at most a 60th of a second from 0 to time, both included.
void StepTo(TGLCadencer& cadencer, double time) {
  const auto steps = static_cast<long>(std::ceil(std::abs(time) * kStepsPerSecond));
  cadencer.ProgressTo(0);
  for (long k = 1; k <= steps; ++k) cadencer.ProgressTo(time * static_cast<double>(k) / static_cast<double>(steps));
}

// The desktop the still shows: --monitors, else one monitor of --size.
TMonitorLayout SnapshotLayout(const TRunOptions& options) {
  if (options.snapshotMonitors.empty()) return LayOutMonitors({{0, 0, options.snapshotWidth, options.snapshotHeight}});
  return LayOutMonitors(options.snapshotMonitors);
}

// One monitor fills the picture as a window fills its own; several are drawn as the full-screen
// window draws them, each into its part of a black picture with the lens for its width.
void RenderLayout(TFlagScene& flag, TGLSceneBuffer& buffer, const TMonitorLayout& layout) {
  const TBounds& whole = layout.window;
  if (layout.pictures.size() == 1) {
    flag.Resize(whole.width);
    buffer.Render(whole.width, whole.height);
    return;
  }
  glViewport(0, 0, whole.width, whole.height);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  for (const TMonitorPicture& picture : layout.pictures) {
    const TBounds& part = picture.bounds;
    flag.Camera.SetFocalLength(picture.focalLength);
    buffer.Render(part.left, whole.height - part.top - part.height, part.width, part.height);
  }
}

}  // namespace

// A target that cannot be written fails the run first, before the long part, the rendering. The
// context comes next: it is current while the scene loads its textures and draws.
void WriteSnapshot(const TRunOptions& options) {
  CheckWritableTarget(*options.snapshotFile);
  const TMonitorLayout layout = SnapshotLayout(options);
  OffscreenGLContext context(layout.window.width, layout.window.height);
  const std::string folder = ProgramFolder();
  TFlagScene flag(folder);
  // A picture of the saver without one of its materials would be a wrong picture.
  if (!flag.UnloadedPictures().empty()) {
    std::string names;
    for (const std::string& name : flag.UnloadedPictures()) names += (names.empty() ? "" : ", ") + name;
    throw std::runtime_error("no snapshot written: the scene needs " + names + " from " + folder);
  }
  flag.Loaded();
  flag.CompleteFullScreenScene(folder, options.text, options.textSize,
                               [](const std::exception& error) { std::fprintf(stderr, "velmora: %s\n", error.what()); });
  TGLCadencer cadencer(&flag.Scene1);
  cadencer.SetOnProgress([&flag](double, double newTime) { flag.Progress(newTime); });
  StepTo(cadencer, options.snapshotTime);
  if (options.snapshotClock) flag.TextTime.SetText(Utf8ToWindows1252(*options.snapshotClock));
  TGLSceneBuffer buffer(flag.Scene1, &flag.Camera);
  TFlagScene::SetUpBuffer(buffer);
  RenderLayout(flag, buffer, layout);
  TFrameLog().Record(flag, options.snapshotTime);
  WritePngFile(*options.snapshotFile, WithoutAlpha(context.ReadPixels()));
}
