#pragma once
// A window's own GL context: a double-buffered RGBA pixel format with a depth buffer on the
// window's device context (its class must have CS_OWNDC, so the context is never released), and
// a compatibility-profile WGL context on it. Made current, it announces its own context id.
//
// Failures (no such pixel format, no context, a context that cannot be made current) throw
// std::runtime_error naming the call and the system's error.
#include <windows.h>

#include "platform/gl/GLContext.h"

class WindowGLContext {
 public:
  explicit WindowGLContext(HWND window);
  // Releases the context first if it is current on this thread (the context id then reads 0).
  ~WindowGLContext();
  WindowGLContext(const WindowGLContext&) = delete;
  WindowGLContext& operator=(const WindowGLContext&) = delete;

  // True the first time: a context just made current for the first time wants its settings
  // (the swap interval).
  bool MakeCurrent();
  // Shows the frame just drawn.
  void SwapBuffers() const;
  GLContextId Id() const { return id_; }

 private:
  HDC dc_;
  HGLRC context_;
  GLContextId id_;
  bool madeCurrent_ = false;
};
