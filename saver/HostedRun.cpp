#include "saver/HostedRun.h"

#include <FL/Fl.H>

#include <cstdio>
#include <cstdlib>

#include "platform/app/Application.h"
#include "platform/app/ForeignWindow.h"
#include "platform/app/HostWindow.h"
#include "platform/app/TerminationSignals.h"
#include "platform/viewer/GLSceneViewer.h"

void ApplyViewerOptions(TForm& form, const TRunOptions& options) {
  for (int i = 0; i < form.children(); ++i) {
    if (auto* viewer = dynamic_cast<TGLSceneViewer*>(form.child(i))) {
      viewer->SetFrameRateCap(options.FrameRateCap());
      viewer->SetShowFrameRate(options.showFps);
    }
  }
}

namespace {

unsigned long ChooseHostWindow(const TRunOptions& options) {
  const unsigned long id = HostWindowId(options, std::getenv("XSCREENSAVER_WINDOW"));
  return id != 0 ? id : RootWindowId();
}

}  // namespace

int RunHosted(const TRunOptions& options, const std::function<void()>& createMainForm) {
  unsigned long host = 0;
  try {
    host = ChooseHostWindow(options);
  } catch (const ERunOptionsError& error) {
    std::fprintf(stderr, "velmora: %s\n", error.what());
    return 1;
  }
  const auto size = QueryForeignWindow(host);
  if (!size) {
    std::fprintf(stderr, "velmora: no window 0x%lx to draw into\n", host);
    return 1;
  }
  TApplication& application = Application();
  application.Initialize(options.rest);
  application.SetErrorMessageBoxes(false);
  application.Guarded(createMainForm);
  TForm* form = application.MainForm();
  if (form != nullptr) {
    form->resize(0, 0, size->width, size->height);
    form->SetBorderStyle(bsNone);
    form->SetParentWindow(host);
    ApplyViewerOptions(*form, options);
    TTerminationSignals signals([&application] { application.Terminate(); });
    form->Show();
    THostWindow follower(*form, host);
    // Not the application's Run: showing the form again would give it a cursor of its own.
    while (!application.Terminated() && form->shown()) Fl::wait();
  }
  application.DestroyForms();
  return 0;
}
