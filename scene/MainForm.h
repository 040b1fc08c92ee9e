#pragma once
// The main window Form1: the flag scene and its viewer, the still picture shown whenever the
// scene is not built, the frame driver, and the screen-saver component that applies the run mode.
// The window's events go to the scene's handlers. The run's configuration decides the run mode
// (through the component), whether the scene is built, the text and the viewer's pacing.
#include "platform/app/Component.h"
#include "platform/app/Controls.h"
#include "platform/app/Form.h"
#include "glscene/GLCadencer.h"
#include "glscene/GLSceneViewer.h"
#include "saver/RunOptions.h"
#include "saver/ScreenSaver.h"
#include "scene/FlagScene.h"
#include "scene/FrameLog.h"
#include "scene/MonitorLayout.h"

// The flag scene as a component of the window: its nodes leave the loading state in the window's
// after-load call, and it outlives the viewer that draws it.
class TFlagSceneComponent : public TComponent {
 public:
  TFlagSceneComponent(TForm& owner, const std::string& pictureFolder) : TComponent(owner), Flag(pictureFolder) {}
  TFlagScene Flag;
  void Loaded() override { Flag.Loaded(); }
};

class TForm1 : public TForm {
 public:
  // run: the run's configuration; it must outlive the form.
  explicit TForm1(const TRunOptions& run);

  TFlagScene& Scene1;
  TGLCadencer GLCadencer1;
  TImage* ImageConfig;
  TGLSceneViewer* SceneViewer1;
  TScreenSaver& ScreenSaver1;

  void FormCreate() override;
  void ScreenSaver1PropertiesRequested();
  void FormResize();

 private:
  void ShowEveryMonitor();

  const TRunOptions& run_;
  TFrameLog frameLog_;
  TMonitorLayout monitors_;
};
