#include "platform/viewer/GLSceneViewer.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <GL/glx.h>

#include "platform/app/Application.h"
#include "platform/gl/GLContext.h"

TGLSceneViewer::TGLSceneViewer(int left, int top, int width, int height, TGLScene& scene, TGLCamera* camera)
    : Fl_Gl_Window(left, top, width, height), Buffer(scene, camera), scene_(scene) {
  end();
  mode(FL_RGB | FL_DOUBLE | FL_DEPTH);
  scene_.SetOnChange([this] { redraw(); });
}

TGLSceneViewer::~TGLSceneViewer() {
  Fl::remove_idle(Step, this);
  scene_.SetOnChange(nullptr);
}

// FLTK has no call for the swap interval; Mesa's GLX has the extension. Querying the interval
// back through glXQueryDrawable crashed inside Mesa, so it is only set.
void TGLSceneViewer::DisableVerticalSync() {
  using SwapIntervalExt = void (*)(Display*, GLXDrawable, int);
  const auto setInterval =
      reinterpret_cast<SwapIntervalExt>(glXGetProcAddress(reinterpret_cast<const GLubyte*>("glXSwapIntervalEXT")));
  if (setInterval != nullptr) setInterval(fl_display, fl_xid(this), 0);
}

void TGLSceneViewer::draw() {
  if (!context_valid()) {
    contextId_ = NewGLContextId();
    DisableVerticalSync();
  }
  SetCurrentGLContextId(contextId_);
  Buffer.Render(w(), h());
}

int TGLSceneViewer::handle(int event) {
  switch (event) {
    case FL_FOCUS:  // keys then come here as keys, not as shortcuts
    case FL_UNFOCUS:
    case FL_ENTER:
      return 1;
    case FL_PUSH:
      if (OnMouseDown) OnMouseDown(Fl::event_button(), Fl::event_state(), Fl::event_x(), Fl::event_y());
      return 1;
    case FL_DRAG:
    case FL_MOVE:
      if (OnMouseMove) OnMouseMove(Fl::event_state(), Fl::event_x(), Fl::event_y());
      return 1;
    case FL_SHOW:
      if (!Fl::has_idle(Step, this)) Fl::add_idle(Step, this);
      return Fl_Gl_Window::handle(event);
    case FL_HIDE:
      Fl::remove_idle(Step, this);
      return Fl_Gl_Window::handle(event);
    default:
      return Fl_Gl_Window::handle(event);
  }
}

void TGLSceneViewer::Step(void* self) {
  auto* viewer = static_cast<TGLSceneViewer*>(self);
  if (viewer->cadencer_ != nullptr) Application().Guarded([viewer] { viewer->cadencer_->Progress(); });
}
