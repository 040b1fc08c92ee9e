#include "scene/MainForm.h"

#include <stdexcept>

#include "assets/Assets.h"
#include "mesh/MeshErrors.h"
#include "platform/app/Application.h"
#include "platform/app/Monitors.h"
#include "platform/app/ProgramFolder.h"
#include "settings/FormConfig.h"

// The design bounds (239, 139) 895 x 724 are the outer frame; the window manager adds the frame
// around the client area, 8 pixels wider and 34 taller than it.
TForm1::TForm1(const TRunOptions& run)
    : TForm(239, 139, 887, 690, "3D Velmora"),
      Scene1(AddComponent<TFlagSceneComponent>(ProgramFolder()).Flag),
      GLCadencer1(&Scene1.Scene1),
      ScreenSaver1(AddComponent<TScreenSaver>(run)),
      run_(run) {
  SetColor(clBtnFace);
  KeyPreview = true;
  SetProgramIcon(*this);

  ImageConfig = new TImage(*this, {0, 0, 152, 112});
  ImageConfig->SetPicture(LoadProgramPicture(kImageConfigFile));
  ImageConfig->SetVisible(false);

  SceneViewer1 = new TGLSceneViewer(*this, {0, 0, Width(), Height()}, Scene1.Scene1, &Scene1.Camera);
  TFlagScene::SetUpBuffer(SceneViewer1->Buffer);
  SceneViewer1->SetCadencer(&GLCadencer1);
  SceneViewer1->SetFrameRateCap(run.FrameRateCap());
  SceneViewer1->SetShowFrameRate(run.showFps);
  SceneViewer1->OnMouseDown = [this](TMouseButton, TShiftState, int x, int y) { Scene1.MouseDown(x, y); };
  SceneViewer1->OnMouseMove = [this](TShiftState shift, int x, int y) { Scene1.MouseMove((shift & ssLeft) != 0, x, y); };
  SceneViewer1->SetVisible(false);
  SceneViewer1->OnBeforePart = [this](int part) { Scene1.Camera.SetFocalLength(monitors_.pictures[part].focalLength); };
  // Answering "handled" here only stops FLTK from offering the same notch to the window once more
  // (a top-level window has no parent that could want it), so one notch zooms once.
  OnMouseWheel = [this](int wheelDelta, int, int) {
    Scene1.MouseWheel(wheelDelta);
    return true;
  };

  GLCadencer1.SetOnProgress([this](double, double newTime) {
    Scene1.Progress(newTime);
    frameLog_.Record(Scene1, newTime);
  });
  GLCadencer1.SetEnabled(true);

  ScreenSaver1.Options = ssoAutoAdjustFormProperties | ssoAutoHookKeyboardEvents;
  ScreenSaver1.OnPropertiesRequested = [this](TScreenSaver&) { ScreenSaver1PropertiesRequested(); };
  OnResize = [this] { FormResize(); };
  FormResize();
}

void TForm1::FormCreate() {
  if (!run_.BuildsScene()) {
    ImageConfig->SetVisible(true);
    return;
  }
  try {
    Scene1.CompleteFullScreenScene(ProgramFolder(), run_.text, run_.textSize,
                                   [](const std::exception& error) { Application().ShowException(error); });
  } catch (const EMeshError& error) {
    throw std::runtime_error(MessageWithPlace(error));
  }
  SceneViewer1->SetVisible(true);
}

void TForm1::ScreenSaver1PropertiesRequested() { Application().CreateForm<TFormConfig>().ShowModal(); }

void TForm1::FormResize() {
  Scene1.Resize(Width());
  ShowEveryMonitor();
}

// A full-screen window that got the whole desktop of several monitors shows one picture on each;
// otherwise one picture fills the window.
void TForm1::ShowEveryMonitor() {
  monitors_ = run_.Mode() == TRunMode::FullScreen ? LayOutMonitors(DesktopMonitors()) : TMonitorLayout{};
  std::vector<TBounds> parts;
  if (monitors_.window.width == Width() && monitors_.window.height == Height() && monitors_.pictures.size() > 1) {
    for (const TMonitorPicture& picture : monitors_.pictures) parts.push_back(picture.bounds);
  }
  SceneViewer1->SetParts(std::move(parts));
}
