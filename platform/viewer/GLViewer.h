#pragma once
// The viewer: a GL control that shows what its content draws, double-buffered, without waiting for
// the vertical retrace, and steps that content while it is shown: as often as the event loop
// allows, or at a capped rate. One step, then one drawn frame; the next step waits for that frame.
//
// A backend provides the control's window with a GL context of its own (RGB, double buffer,
// depth; a control that fills its form may draw into the form's window instead, as long as the
// user sees no difference), made current before each frame, the swap interval 0, the mouse in viewer pixels, the
// stepping loop paced by TFramePacer, and the frame-rate line drawn with DrawOverlay.
//
// Never let it draw while an OffscreenGLContext is current on the thread: with GLVND a thread has
// one current context across EGL and the window system's GL.
#include <functional>
#include <vector>

#include "platform/app/Control.h"

// A part of the viewer's window in GL's window coordinates: pixels from its bottom-left corner.
struct TViewport {
  int left = 0, bottom = 0, width = 0, height = 0;
};

// What a viewer shows. The calls come from the event loop, with the viewer's GL context current
// for the drawing ones.
class TViewerContent {
 public:
  // Draws one whole frame, width x height pixels; the viewer swaps it in afterwards.
  virtual void RenderFrame(int width, int height) = 0;
  // Draws one whole frame into viewport only, the index-th of the viewer's parts (SetParts),
  // clearing nothing outside it; the viewer swaps in all parts together. Before the first part the
  // viewer clears the whole window: colour to opaque black, and depth.
  virtual void RenderViewport(int index, const TViewport& viewport) = 0;
  // Advances the content by one step; a frame is drawn after each.
  virtual void StepFrame() = 0;

 protected:
  ~TViewerContent() = default;
};

class TGLViewer : public TControl {
 public:
  // bounds in the parent's pixels. content must outlive the viewer.
  TGLViewer(TControl& parent, TBounds bounds, TViewerContent& content);

  // Asks for a frame to be drawn soon: what the content shows has changed.
  void Invalidate();
  // At most framesPerSecond steps (and so frames) a second, or as many as the machine draws if
  // that is fewer; 0 (the default): the next step as soon as a frame is drawn. Negative values
  // count as 0.
  void SetFrameRateCap(int framesPerSecond);
  int FrameRateCap() const;
  // Draws the frames per second and the time a frame takes to draw over the picture (over each
  // part's picture).
  void SetShowFrameRate(bool show);
  // Parts of the window (window pixels from its top-left corner, as bounds) that each show a
  // whole picture of the content in every frame, one per monitor of a window across several; what
  // no part covers is black. None (the default): one picture over the whole window.
  void SetParts(std::vector<TBounds> parts);

  // Mouse handlers in viewer pixels, with the buttons and modifier keys held.
  std::function<void(TMouseButton button, TShiftState shift, int x, int y)> OnMouseDown;
  std::function<void(TShiftState shift, int x, int y)> OnMouseMove;
};
