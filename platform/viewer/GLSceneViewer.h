#pragma once
// The viewer: an FLTK GL window that shows a scene through its buffer (TGLSceneBuffer),
// double-buffered, without waiting for the vertical retrace, and steps a frame driver while it is
// shown: as often as the event loop allows, or at a capped rate.
//
// Never make this window current while an OffscreenGLContext is current on the thread: with
// GLVND a thread has one current context across EGL and GLX.
#include <FL/Fl_Gl_Window.H>

#include <functional>

#include "platform/viewer/FrameRateMeter.h"

#include "platform/scene/GLCadencer.h"
#include "platform/scene/GLContextHandles.h"
#include "platform/scene/GLSceneBuffer.h"

class TGLSceneViewer : public Fl_Gl_Window {
 public:
  // Positions in the window's pixels. Repaints whenever the scene says it changed.
  TGLSceneViewer(int left, int top, int width, int height, TGLScene& scene, TGLCamera* camera);
  ~TGLSceneViewer() override;

  TGLSceneBuffer Buffer;

  // The frame driver stepped from the idle loop while this viewer is shown (none: no stepping).
  void SetCadencer(TGLCadencer* cadencer) { cadencer_ = cadencer; }
  // At most framesPerSecond steps (and so frames) a second, from a timer; 0 (the default): a
  // step whenever the event loop is idle. Negative values count as 0.
  void SetFrameRateCap(int framesPerSecond);
  int FrameRateCap() const { return frameRateCap_; }
  // Draws the frames per second and the time a frame takes to draw at the top-left corner; the
  // viewer then draws a frame at every step, changed scene or not.
  void SetShowFrameRate(bool show) { showFrameRate_ = show; }

  // Mouse handlers in viewer pixels; button is FL_LEFT_MOUSE, FL_MIDDLE_MOUSE or FL_RIGHT_MOUSE,
  // state is Fl::event_state() (buttons and modifiers held).
  std::function<void(int button, int state, int x, int y)> OnMouseDown;
  std::function<void(int state, int x, int y)> OnMouseMove;

  void draw() override;
  int handle(int event) override;

 private:
  static void Step(void* self);
  static void PacedStep(void* self);
  void StartStepping();
  void StopStepping();
  void DrawFrameRate();

  TGLScene& scene_;
  TGLCadencer* cadencer_ = nullptr;
  GLContextId contextId_ = 0;
  int frameRateCap_ = 0;
  bool showFrameRate_ = false;
  TFrameRateMeter meter_;
};
