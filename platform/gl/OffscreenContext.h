#pragma once
// An OpenGL context that draws off screen, for tests and snapshots.
//
// On Linux it runs on Mesa's surfaceless EGL platform, so it needs no X server and behaves the
// same with or without DISPLAY, in a program that also uses GLX windows. On Windows it is a WGL
// context on a hidden window of its own. The context is a compatibility profile (immediate mode,
// display lists, texgen all work) and draws into its own framebuffer object: RGBA 8 bits per
// channel, 24-bit depth and 8-bit stencil, Width() x Height() pixels.
//
// Every failure (no EGL or no surfaceless platform, no pixel format or window, no matching
// config, no context, an incomplete framebuffer, a size out of range) throws std::runtime_error
// naming the step and the system's error.
//
// With GLVND (Linux) a thread has one current context across EGL and GLX. While a GLX context (an
// FLTK GL window's) is current on the thread, making this one current fails with EGL_BAD_ACCESS;
// release the GLX context first. While this one is current, a GL window's make_current() fails
// with an X BadAccess error, and FLTK, which caches the window it last made current, then skips
// glXMakeCurrent for that window from then on. Keep GL windows and offscreen contexts on
// different threads, or never make a window current while an offscreen context is.
#include <memory>
#include <string>

#include "platform/gl/GLContext.h"
#include "platform/image/Image.h"

class Framebuffer;

class OffscreenGLContext {
 public:
  // width, height in pixels, at least 1 and at most the driver's renderbuffer limit.
  // On return the new context is current on this thread, with a viewport covering the framebuffer.
  OffscreenGLContext(int width, int height);
  // Releases the context first if it is current on this thread (the context id then reads 0).
  ~OffscreenGLContext();
  OffscreenGLContext(const OffscreenGLContext&) = delete;
  OffscreenGLContext& operator=(const OffscreenGLContext&) = delete;

  // Makes this context current on this thread and announces Id() through SetCurrentGLContextId.
  void MakeCurrent();
  // Makes the context current and gives the framebuffer the new size; its contents are then
  // undefined. The viewport is reset to cover it. Throws (and keeps the old size) if out of range.
  void Resize(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  GLContextId Id() const;

  // Makes the context current and returns the framebuffer: 4 channels (RGBA), rows top to bottom.
  // GL's pixel-store settings are left as they were.
  Image ReadPixels() const;
  // Makes the context current and returns GL_RENDERER ("llvmpipe (LLVM 15.0.6, 256 bits)").
  std::string Renderer() const;

 private:
  // The backend's part: the system's context and what it is made current on, how it is made and
  // made current.
  struct State;
  struct StateDeleter {
    void operator()(State* state) const;
  };
  static std::unique_ptr<State, StateDeleter> NewState();
  void Bind() const;
  void AllocateFramebuffer(int width, int height);

  std::unique_ptr<State, StateDeleter> state_;
  std::unique_ptr<Framebuffer> framebuffer_;
  int width_ = 0;
  int height_ = 0;
};
