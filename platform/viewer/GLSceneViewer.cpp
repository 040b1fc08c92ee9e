#include "platform/viewer/GLSceneViewer.h"

#include <FL/Fl.H>
#include <FL/gl.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>

#include "platform/app/Application.h"
#include "platform/gl/GLContext.h"
#include "platform/viewer/VerticalSync.h"

TGLSceneViewer::TGLSceneViewer(int left, int top, int width, int height, TGLScene& scene, TGLCamera* camera)
    : Fl_Gl_Window(left, top, width, height), Buffer(scene, camera), scene_(scene) {
  end();
  mode(FL_RGB | FL_DOUBLE | FL_DEPTH);
  scene_.SetOnChange([this] { redraw(); });
}

TGLSceneViewer::~TGLSceneViewer() {
  StopStepping();
  scene_.SetOnChange(nullptr);
}

namespace {

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void TGLSceneViewer::draw() {
  const double start = SteadySeconds();
  if (!context_valid()) {
    contextId_ = NewGLContextId();
    DisableVerticalSync(*this);
  }
  SetCurrentGLContextId(contextId_);
  Buffer.Render(w(), h());
  if (showFrameRate_) {
    meter_.FrameDrawn(start, SteadySeconds() - start);
    DrawFrameRate();
  }
}

// Over the finished frame, in window pixels at the bottom-left corner, clear of the clock that
// rises from the top-left; every state the scene's state cache knows of is pushed and restored,
// so the cache still tells the truth afterwards.
void TGLSceneViewer::DrawFrameRate() {
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, w(), 0, h(), -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  glColor3f(1, 1, 0.6f);
  gl_font(FL_HELVETICA_BOLD, 14);
  // Word by word: the X font's bitmaps that gl_draw uses give a space no width.
  std::istringstream words(meter_.Text());
  float x = 6;
  for (std::string word; words >> word; x += gl_width(word.c_str()) + gl_width("n")) {
    gl_draw(word.c_str(), static_cast<int>(x), 8);
  }
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopAttrib();
}

void TGLSceneViewer::SetFrameRateCap(int framesPerSecond) {
  const bool stepping = Fl::has_idle(Step, this) || Fl::has_timeout(PacedStep, this);
  StopStepping();
  frameRateCap_ = std::max(framesPerSecond, 0);
  if (stepping) StartStepping();
}

void TGLSceneViewer::StartStepping() {
  StopStepping();
  if (frameRateCap_ > 0) {
    Fl::add_timeout(1.0 / frameRateCap_, PacedStep, this);
  } else {
    Fl::add_idle(Step, this);
  }
}

void TGLSceneViewer::StopStepping() {
  Fl::remove_idle(Step, this);
  Fl::remove_timeout(PacedStep, this);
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
      StartStepping();
      return Fl_Gl_Window::handle(event);
    case FL_HIDE:
      StopStepping();
      return Fl_Gl_Window::handle(event);
    default:
      return Fl_Gl_Window::handle(event);
  }
}

void TGLSceneViewer::Step(void* self) {
  auto* viewer = static_cast<TGLSceneViewer*>(self);
  if (viewer->cadencer_ != nullptr) Application().Guarded([viewer] { viewer->cadencer_->Progress(); });
  if (viewer->showFrameRate_) viewer->redraw();
}

// Repeating from the due time rather than from now keeps the cadence when a step runs late.
void TGLSceneViewer::PacedStep(void* self) {
  auto* viewer = static_cast<TGLSceneViewer*>(self);
  Fl::repeat_timeout(1.0 / viewer->frameRateCap_, PacedStep, self);
  Step(self);
}
