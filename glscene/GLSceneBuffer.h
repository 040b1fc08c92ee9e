#pragma once
// Draws a scene through a camera into whatever GL context is current: the viewer's buffer
// settings, the projection and view, then the scene tree. Windows and offscreen harnesses own
// the context and the swap; this class owns what a frame looks like.
#include "glscene/GLCamera.h"
#include "glscene/GLScene.h"

class TGLSceneBuffer {
 public:
  TColorVector BackgroundColor{0, 0, 0, 1};
  bool DepthTest = true;    // passes when nearer
  bool FaceCulling = true;  // back faces
  bool Lighting = true;     // one-sided, no light sources of its own
  TColorVector AmbientColor{0.2f, 0.2f, 0.2f, 1};

  TGLSceneBuffer(TGLScene& scene, TGLCamera* camera) : scene_(scene), camera_(camera) {}

  TGLCamera* Camera() const { return camera_; }
  void SetCamera(TGLCamera* camera) { camera_ = camera; }

  // One frame into the current context's draw buffer, width x height pixels. Clears the scene's
  // changed mark.
  void Render(int width, int height);
  // One frame into a part of the draw buffer, width x height pixels from (left, bottom) in window
  // coordinates, drawing nothing outside it. The caller clears the whole buffer first, colour to
  // opaque black and depth, once for all parts; a part's other background colour is filled here.
  void Render(int left, int bottom, int width, int height);

 private:
  void DrawScene(int width, int height);
  void SetupRenderingState();
  TRenderContextInfo FrameContext(int width, int height);

  TGLScene& scene_;
  TGLCamera* camera_;
  TGLStateCache stateCache_;
};
