/*
 * Renders one frame of a scene through a camera: Render sets the viewport and clears, then
 * DrawScene loads projection and view, resets the fixed-function state and walks the scene tree.
 * The part form confines drawing with the scissor test. A context built per frame carries the
 * camera, viewport and state cache to every object.
 */
#include "glscene/GLSceneBuffer.h"

#include <GL/gl.h>

namespace {

bool IsClearedBlack(const TColorVector& color) {
  return color.red == 0 && color.green == 0 && color.blue == 0 && color.alpha == 1;
}

}  // namespace

void TGLSceneBuffer::Render(int width, int height) {
  glViewport(0, 0, width, height);
  glClearColor(BackgroundColor.red, BackgroundColor.green, BackgroundColor.blue, BackgroundColor.alpha);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  DrawScene(width, height);
}

// A clear confined to a part is no fast clear for a software renderer: it shades every pixel of
// the part, so the depth and a black background come from the caller's one clear of the whole
// buffer. The scissor keeps whatever the scene draws inside the part.
void TGLSceneBuffer::Render(int left, int bottom, int width, int height) {
  glViewport(left, bottom, width, height);
  glScissor(left, bottom, width, height);
  glEnable(GL_SCISSOR_TEST);
  // Skipped when the colour matches the caller's opaque-black clear; any other colour, alpha
  // included, is filled inside the scissor.
  if (!IsClearedBlack(BackgroundColor)) {
    glClearColor(BackgroundColor.red, BackgroundColor.green, BackgroundColor.blue, BackgroundColor.alpha);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  DrawScene(width, height);
  glDisable(GL_SCISSOR_TEST);
}

void TGLSceneBuffer::DrawScene(int width, int height) {
  // Without a camera nothing is drawn and the scene's changed mark stays set.
  if (camera_ == nullptr) return;

  TRenderContextInfo rci = FrameContext(width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(&rci.baseProjection.m[0][0]);
  camera_->ApplyPerspective(width, height);
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(&rci.viewMatrix.m[0][0]);
  SetupRenderingState();

  scene_.Objects().RenderChildren(rci);
  // A background still held after the whole tree has been drawn is drawn last, here.
  DrawHeldBackground(rci);
  // Clearing after drawing also drops changes made during the frame, which is how a part's lens
  // change inside the viewer's update state asks for no new frame.
  scene_.ClearChanged();
}

TRenderContextInfo TGLSceneBuffer::FrameContext(int width, int height) {
  TRenderContextInfo rci;
  rci.buffer = this;
  rci.camera = camera_;
  rci.cameraPosition = camera_->AbsolutePosition();
  rci.viewMatrix = camera_->ViewMatrix();
  rci.viewportWidth = width;
  rci.viewportHeight = height;
  rci.stateCache = &stateCache_;
  rci.faceCulling = FaceCulling;
  rci.depthTest = DepthTest;
  return rci;
}

void TGLSceneBuffer::SetupRenderingState() {
  stateCache_.ResetFrontFace();
  stateCache_.SetEnabled(GL_DEPTH_TEST, DepthTest);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  stateCache_.SetEnabled(GL_CULL_FACE, FaceCulling);
  glCullFace(GL_BACK);
  stateCache_.SetEnabled(GL_LIGHTING, Lighting);
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, &AmbientColor.red);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
  GLint lightCount = 0;
  glGetIntegerv(GL_MAX_LIGHTS, &lightCount);
  for (GLint light = 0; light < lightCount; ++light) stateCache_.Disable(static_cast<GLenum>(GL_LIGHT0 + light));
  stateCache_.Enable(GL_NORMALIZE);
  glShadeModel(GL_SMOOTH);
  stateCache_.Disable(GL_BLEND);
  stateCache_.Disable(GL_TEXTURE_2D);
  stateCache_.SetPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}
