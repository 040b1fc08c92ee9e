#include "platform/gl/GLEntryPoints.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace {

// The pointer is kept for the process: every context here comes from the one driver that
// opengl32 loads, which hands out the same entry points whatever the context.
template <typename Function>
Function EntryPoint(const char* name) {
  const PROC proc = wglGetProcAddress(name);
  // Besides NULL, some drivers answer 1, 2, 3 or -1 for a function they lack.
  const auto value = reinterpret_cast<std::intptr_t>(proc);
  if (value >= -1 && value <= 3) {
    throw std::runtime_error(std::string("OpenGL: wglGetProcAddress(\"") + name +
                             "\") found nothing (is an OpenGL context current?)");
  }
  // Through void (*)(), the one function type a cast may pass through without a warning.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(proc));
}

}  // namespace

extern "C" {

void APIENTRY glActiveTexture(GLenum texture) {
  static const auto function = EntryPoint<PFNGLACTIVETEXTUREPROC>("glActiveTexture");
  function(texture);
}

void APIENTRY glClientActiveTexture(GLenum texture) {
  static const auto function = EntryPoint<PFNGLCLIENTACTIVETEXTUREPROC>("glClientActiveTexture");
  function(texture);
}

void APIENTRY glMultiTexCoord4fv(GLenum target, const GLfloat* v) {
  static const auto function = EntryPoint<PFNGLMULTITEXCOORD4FVPROC>("glMultiTexCoord4fv");
  function(target, v);
}

void APIENTRY glGenFramebuffers(GLsizei n, GLuint* framebuffers) {
  static const auto function = EntryPoint<PFNGLGENFRAMEBUFFERSPROC>("glGenFramebuffers");
  function(n, framebuffers);
}

void APIENTRY glBindFramebuffer(GLenum target, GLuint framebuffer) {
  static const auto function = EntryPoint<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer");
  function(target, framebuffer);
}

GLenum APIENTRY glCheckFramebufferStatus(GLenum target) {
  static const auto function = EntryPoint<PFNGLCHECKFRAMEBUFFERSTATUSPROC>("glCheckFramebufferStatus");
  return function(target);
}

void APIENTRY glFramebufferRenderbuffer(GLenum target, GLenum attachment, GLenum renderbufferTarget,
                                        GLuint renderbuffer) {
  static const auto function = EntryPoint<PFNGLFRAMEBUFFERRENDERBUFFERPROC>("glFramebufferRenderbuffer");
  function(target, attachment, renderbufferTarget, renderbuffer);
}

void APIENTRY glGenRenderbuffers(GLsizei n, GLuint* renderbuffers) {
  static const auto function = EntryPoint<PFNGLGENRENDERBUFFERSPROC>("glGenRenderbuffers");
  function(n, renderbuffers);
}

void APIENTRY glBindRenderbuffer(GLenum target, GLuint renderbuffer) {
  static const auto function = EntryPoint<PFNGLBINDRENDERBUFFERPROC>("glBindRenderbuffer");
  function(target, renderbuffer);
}

void APIENTRY glRenderbufferStorage(GLenum target, GLenum internalFormat, GLsizei width, GLsizei height) {
  static const auto function = EntryPoint<PFNGLRENDERBUFFERSTORAGEPROC>("glRenderbufferStorage");
  function(target, internalFormat, width, height);
}

}  // extern "C"
