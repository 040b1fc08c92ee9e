#include "platform/viewer/GLViewer.h"

#include <FL/Fl.H>
#include <FL/Fl_Gl_Window.H>
#include <FL/gl.h>

#include <chrono>
#include <sstream>
#include <string>

#include "platform/app/Application.h"
#include "platform/app/fltk/ForeignWindowX11.h"
#include "platform/app/fltk/Native.h"
#include "platform/gl/GLContext.h"
#include "platform/viewer/FramePacer.h"
#include "platform/viewer/FrameRateMeter.h"
#include "platform/viewer/OverlayState.h"
#include "platform/viewer/ViewerParts.h"
#include "platform/viewer/fltk/VerticalSync.h"

// Sections: the FLTK GL window; the viewer.

// --- the FLTK GL window

namespace {

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

TMouseButton EventButton() {
  switch (Fl::event_button()) {
    case FL_RIGHT_MOUSE: return mbRight;
    case FL_MIDDLE_MOUSE: return mbMiddle;
    default: return mbLeft;
  }
}

class ViewerWindow : public Fl_Gl_Window, public TNativeControl {
 public:
  ViewerWindow(TGLViewer& viewer, TViewerContent& content, int x, int y, int w, int h)
      : Fl_Gl_Window(x, y, w, h), viewer_(viewer), content_(content) {
    end();
    mode(FL_RGB | FL_DOUBLE | FL_DEPTH);
  }
  ~ViewerWindow() override { StopStepping(); }

  TFramePacer pacer;
  bool showFrameRate = false;
  std::vector<TBounds> parts;

  void SetFrameRateCap(int framesPerSecond) {
    const bool stepping = Fl::has_timeout(Step, this) || awaitingFrame_;
    StopStepping();
    pacer.SetFrameRateCap(framesPerSecond);
    if (stepping) StartStepping();
  }

  // Inside a host's window the host may destroy it, and ours with it, at any moment; a context made
  // current on a window that is gone gets buffers of no size from the GL driver, and a frame drawn
  // into them corrupts memory. So the context is made current first and the window asked for
  // after: found, it was there when the driver read its size.
  void flush() override {
    if (InsideForeignWindow()) {
      make_current();
      if (!StillThere(*this)) {
        StopStepping();
        return;
      }
    }
    Fl_Gl_Window::flush();
  }

  void draw() override {
    const double start = SteadySeconds();
    if (!context_valid()) {
      contextId_ = NewGLContextId();
      DisableVerticalSync(*this);
    }
    SetCurrentGLContextId(contextId_);
    RenderParts(content_, w(), h(), parts);
    if (showFrameRate) {
      meter_.FrameDrawn(start, SteadySeconds() - start);
      ForEachPicture(w(), h(), parts, [this](int width, int height) { DrawFrameRate(width, height); });
    }
    // Only the frame a step asked for schedules the next step: an exposed window's extra frames
    // must not add steps.
    if (awaitingFrame_) {
      awaitingFrame_ = false;
      Fl::add_timeout(pacer.DelayAfterFrame(SteadySeconds()), Step, this);
    }
  }

  int handle(int event) override {
    switch (event) {
      case FL_FOCUS:  // keys then come here as keys, not as shortcuts
      case FL_UNFOCUS:
      case FL_ENTER:
        return 1;
      case FL_PUSH:
        if (viewer_.OnMouseDown) viewer_.OnMouseDown(EventButton(), EventShiftState(), Fl::event_x(), Fl::event_y());
        return 1;
      case FL_DRAG:
      case FL_MOVE:
        if (viewer_.OnMouseMove) viewer_.OnMouseMove(EventShiftState(), Fl::event_x(), Fl::event_y());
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

 private:
  // One step, then its frame; the frame schedules the next step (draw). A timer that catches up
  // on missed periods, or an idle callback, would step many times for each frame drawn.
  void StartStepping() {
    StopStepping();
    pacer.Start(SteadySeconds());
    Fl::add_timeout(0, Step, this);
  }

  void StopStepping() {
    Fl::remove_timeout(Step, this);
    awaitingFrame_ = false;
  }

  static void Step(void* self) {
    auto* window = static_cast<ViewerWindow*>(self);
    window->awaitingFrame_ = true;
    Application().Guarded([window] { window->content_.StepFrame(); });
    window->redraw();
  }

  // At the bottom-left corner, clear of the clock that rises from the top-left.
  void DrawFrameRate(int width, int height) {
    DrawOverlay(width, height, [this] {
      glColor3f(1, 1, 0.6f);
      gl_font(FL_HELVETICA_BOLD, 14);
      // Word by word: the X font's bitmaps that gl_draw uses give a space no width.
      std::istringstream words(meter_.Text());
      float x = 6;
      for (std::string word; words >> word; x += gl_width(word.c_str()) + gl_width("n")) {
        gl_draw(word.c_str(), static_cast<int>(x), 8);
      }
    });
  }

  TGLViewer& viewer_;
  TViewerContent& content_;
  GLContextId contextId_ = 0;
  TFrameRateMeter meter_;
  bool awaitingFrame_ = false;
};

ViewerWindow& WindowOf(const TGLViewer& viewer) { return dynamic_cast<ViewerWindow&>(viewer.Native()); }

}  // namespace

// --- the viewer

TGLViewer::TGLViewer(TControl& parent, TBounds bounds, TViewerContent& content) : TControl(&parent) {
  auto window = std::make_unique<ViewerWindow>(*this, content, WindowX(parent, bounds.left), WindowY(parent, bounds.top),
                                               bounds.width, bounds.height);
  GroupOf(parent).add(window.get());
  SetNative(std::move(window));
}

void TGLViewer::Invalidate() { WindowOf(*this).redraw(); }

void TGLViewer::SetFrameRateCap(int framesPerSecond) { WindowOf(*this).SetFrameRateCap(framesPerSecond); }

int TGLViewer::FrameRateCap() const { return WindowOf(*this).pacer.FrameRateCap(); }

void TGLViewer::SetShowFrameRate(bool show) { WindowOf(*this).showFrameRate = show; }

void TGLViewer::SetParts(std::vector<TBounds> parts) {
  WindowOf(*this).parts = std::move(parts);
  Invalidate();
}
