#include "scene/Snapshot.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "platform/app/ProgramFolder.h"
#include "platform/fonts/Windows1252.h"
#include "platform/gl/OffscreenContext.h"
#include "platform/image/Image.h"
#include "glscene/GLCadencer.h"
#include "glscene/GLSceneBuffer.h"
#include "scene/FlagScene.h"
#include "scene/FrameLog.h"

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

}  // namespace

// A target that cannot be written fails the run first, before the long part, the rendering. The
// context comes next: it is current while the scene loads its textures and draws.
void WriteSnapshot(const TRunOptions& options) {
  CheckWritableTarget(*options.snapshotFile);
  OffscreenGLContext context(options.snapshotWidth, options.snapshotHeight);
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
  flag.Resize(options.snapshotWidth);
  TGLCadencer cadencer(&flag.Scene1);
  cadencer.SetOnProgress([&flag](double, double newTime) { flag.Progress(newTime); });
  StepTo(cadencer, options.snapshotTime);
  if (options.snapshotClock) flag.TextTime.SetText(Utf8ToWindows1252(*options.snapshotClock));
  TGLSceneBuffer buffer(flag.Scene1, &flag.Camera);
  TFlagScene::SetUpBuffer(buffer);
  buffer.Render(options.snapshotWidth, options.snapshotHeight);
  TFrameLog().Record(flag, options.snapshotTime);
  WritePngFile(*options.snapshotFile, WithoutAlpha(context.ReadPixels()));
}
