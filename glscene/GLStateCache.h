#pragma once
// The render-state cache: the one place drawing code switches enables, face winding and polygon
// mode. It writes through to OpenGL on every call, because glPushAttrib/glPopAttrib pairs in the
// text renderers change the same states behind its back and a skipping cache would then drift
// from the truth; what it adds is the winding bookkeeping that mirrored meshes need.
#include <GL/gl.h>

class TGLStateCache {
 public:
  void Enable(GLenum state) { glEnable(state); }
  void Disable(GLenum state) { glDisable(state); }
  void SetEnabled(GLenum state, bool enabled) { enabled ? Enable(state) : Disable(state); }

  // Swaps counter-clockwise and clockwise front faces; two calls restore the original winding.
  void InvertFrontFace();
  void ResetFrontFace();
  void SetPolygonMode(GLenum face, GLenum mode) { glPolygonMode(face, mode); }

 private:
  GLenum frontFace_ = GL_CCW;
};
