/*
 * Each method binds the context before any GL call, so it works whichever context was current.
 * width_ and height_ hold the size of the last allocation that returned, which ReadPixels reads.
 */
#include "platform/gl/OffscreenContext.h"

#include <GL/gl.h>

#include "platform/gl/Framebuffer.h"

OffscreenGLContext::OffscreenGLContext(int width, int height) : state_(NewState()) {
  Bind();
  // The framebuffer is made after Bind so that its GL names belong to this context.
  framebuffer_ = std::make_unique<Framebuffer>();
  AllocateFramebuffer(width, height);
}

OffscreenGLContext::~OffscreenGLContext() = default;

void OffscreenGLContext::MakeCurrent() { Bind(); }

void OffscreenGLContext::AllocateFramebuffer(int width, int height) {
  framebuffer_->Allocate(width, height);
  // The size is recorded only after Allocate returns without throwing.
  width_ = width;
  height_ = height;
}

void OffscreenGLContext::Resize(int width, int height) {
  Bind();
  AllocateFramebuffer(width, height);
}

Image OffscreenGLContext::ReadPixels() const {
  Bind();
  return framebuffer_->Read(width_, height_);
}

std::string OffscreenGLContext::Renderer() const {
  Bind();
  const GLubyte* renderer = glGetString(GL_RENDERER);
  // A null GL_RENDERER string becomes an empty string.
  return renderer == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(renderer));
}
