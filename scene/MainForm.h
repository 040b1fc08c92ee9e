#pragma once
// The main window Form1: the scene and its viewer, the still picture shown whenever the scene is
// not built, and the screen-saver component that applies the run mode.
#include "platform/app/Controls.h"
#include "platform/app/Form.h"
#include "platform/scene/GLCadencer.h"
#include "platform/scene/GLCamera.h"
#include "platform/viewer/GLSceneComponent.h"
#include "platform/viewer/GLSceneViewer.h"
#include "saver/ScreenSaver.h"

class TForm1 : public TForm {
 public:
  TForm1();

  TGLSceneComponent& Scene1;
  TGLDummyCube& CameraCube;
  TGLCamera& Camera;
  TGLDummyCube& Space;
  TGLDummyCube& STARS;
  TGLCadencer GLCadencer1;
  TImage* ImageConfig;
  TGLSceneViewer* SceneViewer1;
  TScreenSaver& ScreenSaver1;

  void FormCreate() override;
  void ScreenSaver1PropertiesRequested();

 private:
  void SetUpScene();
};
