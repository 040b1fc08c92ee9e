#pragma once
// The viewer: a GL control that shows a scene through its buffer (TGLSceneBuffer),
// double-buffered, without waiting for the vertical retrace, and steps a frame driver while it is
// shown: as often as the event loop allows, or at a capped rate.
//
// Never let it draw while an OffscreenGLContext is current on the thread: with GLVND a thread has
// one current context across EGL and the window system's GL.
#include <functional>

#include "platform/app/Control.h"
#include "platform/scene/GLCadencer.h"
#include "platform/scene/GLSceneBuffer.h"

class TGLSceneViewer : public TControl {
 public:
  // bounds in the parent's pixels. Repaints whenever the scene says it changed.
  TGLSceneViewer(TControl& parent, TBounds bounds, TGLScene& scene, TGLCamera* camera);
  ~TGLSceneViewer() override;

  TGLSceneBuffer Buffer;

  // The frame driver stepped from the event loop while this viewer is shown (none: no stepping).
  // Each step is followed by one drawn frame, changed scene or not, and the next step waits for
  // that frame.
  void SetCadencer(TGLCadencer* cadencer);
  // At most framesPerSecond steps (and so frames) a second, or as many as the machine draws if
  // that is fewer; 0 (the default): the next step as soon as a frame is drawn. Negative values
  // count as 0.
  void SetFrameRateCap(int framesPerSecond);
  int FrameRateCap() const;
  // Draws the frames per second and the time a frame takes to draw over the picture.
  void SetShowFrameRate(bool show);

  // Mouse handlers in viewer pixels, with the buttons and modifier keys held.
  std::function<void(TMouseButton button, TShiftState shift, int x, int y)> OnMouseDown;
  std::function<void(TShiftState shift, int x, int y)> OnMouseMove;

 private:
  TGLScene& scene_;
};
