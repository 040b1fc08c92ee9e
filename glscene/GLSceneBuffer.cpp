#include "glscene/GLSceneBuffer.h"

#include <GL/gl.h>

void TGLSceneBuffer::Render(int width, int height) {
  glViewport(0, 0, width, height);
  RenderScene(width, height);
}

// The clear obeys the scissor box, not the viewport.
void TGLSceneBuffer::Render(int left, int bottom, int width, int height) {
  glViewport(left, bottom, width, height);
  glScissor(left, bottom, width, height);
  glEnable(GL_SCISSOR_TEST);
  RenderScene(width, height);
  glDisable(GL_SCISSOR_TEST);
}

void TGLSceneBuffer::RenderScene(int width, int height) {
  glClearColor(BackgroundColor.red, BackgroundColor.green, BackgroundColor.blue, BackgroundColor.alpha);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (camera_ == nullptr) return;

  TRenderContextInfo rci = FrameContext(width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(&rci.baseProjection.m[0][0]);
  camera_->ApplyPerspective(width, height);
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(&rci.viewMatrix.m[0][0]);
  SetupRenderingState();

  scene_.Objects().RenderChildren(rci);
  DrawHeldBackground(rci);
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
