/*
 * Flips or restores the tracked front-face winding and writes it to OpenGL.
 */
#include "glscene/GLStateCache.h"

void TGLStateCache::InvertFrontFace() {
  frontFace_ = frontFace_ == GL_CCW ? GL_CW : GL_CCW;
  glFrontFace(frontFace_);
}

void TGLStateCache::ResetFrontFace() {
  frontFace_ = GL_CCW;
  glFrontFace(frontFace_);
}
