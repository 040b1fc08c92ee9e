#include "scene/MainForm.h"

#include "assets/Assets.h"
#include "platform/app/Application.h"
#include "saver/RunMode.h"
#include "saver/RunOptions.h"
#include "settings/FormConfig.h"

// The design bounds (239, 139) 895 x 724 are the outer frame; the window manager adds the frame
// around the client area, 8 pixels wider and 34 taller than it.
TForm1::TForm1()
    : TForm(239, 139, 887, 690, "3D Velmora"),
      Scene1(AddComponent<TGLSceneComponent>()),
      CameraCube(Scene1.AddLoadingChild<TGLDummyCube>(Scene1.Scene.Objects())),
      Camera(Scene1.AddLoadingChild<TGLCamera>(CameraCube)),
      Space(Scene1.AddLoadingChild<TGLDummyCube>(Scene1.Scene.Objects())),
      STARS(Scene1.AddLoadingChild<TGLDummyCube>(Space)),
      GLCadencer1(&Scene1.Scene),
      ScreenSaver1(AddComponent<TScreenSaver>()) {
  color(FL_BACKGROUND_COLOR);
  KeyPreview = true;
  SetProgramIcon(*this);
  SetUpScene();

  ImageConfig = new TImage(*this, {0, 0, 152, 112});
  ImageConfig->SetPicture(LoadProgramPicture(kImageConfigFile));
  ImageConfig->hide();

  SceneViewer1 = new TGLSceneViewer(0, 0, w(), h(), Scene1.Scene, &Camera);
  add(SceneViewer1);
  SceneViewer1->SetCadencer(&GLCadencer1);
  SceneViewer1->hide();

  ScreenSaver1.Options = ssoAutoAdjustFormProperties | ssoAutoHookKeyboardEvents;
  ScreenSaver1.OnPropertiesRequested = [this](TScreenSaver&) { ScreenSaver1PropertiesRequested(); };
}

void TForm1::SetUpScene() {
  CameraCube.SetName("CameraCube");
  Camera.SetName("Camera");
  Camera.SetPosition({0, 0, 10});
  Camera.SetUp({0, 1, 0});
  Camera.SetTargetObject(&Space);
  Camera.SetDepthOfView(1000);
  Camera.SetFocalLength(35);
  Space.SetName("Space");
  STARS.SetName("STARS");
  STARS.SetPosition({-7, 0, 0});
  STARS.SetDirection({0, 0, 1});
  STARS.SetUp({0, 1, 0});
}

void TForm1::FormCreate() {
  if (ModeLetter(Application().Params()) != 'S' && !CurrentRunOptions().Hosted()) {
    ImageConfig->show();
    return;
  }
  SceneViewer1->show();
  GLCadencer1.SetEnabled(true);
}

void TForm1::ScreenSaver1PropertiesRequested() { Application().CreateForm<TFormConfig>().ShowModal(); }
