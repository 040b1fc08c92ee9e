/*
 * Binds a window's device context to a double-buffered WGL context and a fresh context id;
 * MakeCurrent makes both current, and the destructor clears both before deleting the context.
 */
#include "platform/viewer/wgl/WindowGLContext.h"

#include "platform/gl/wgl/PixelFormat.h"

#include <stdexcept>
#include <string>

namespace {

// The default argument is evaluated at the call, before the message string is built, so the error
// read is the failed call's.
std::string CallFailed(const char* call, DWORD error = GetLastError()) {
  return std::string(call) + " failed (the scene viewer's window): Windows error " + std::to_string(error);
}

HDC DeviceContextOf(HWND window) {
  HDC dc = GetDC(window);
  if (dc == nullptr) throw std::runtime_error(CallFailed("GetDC"));
  return dc;
}

// The driver's compatibility profile: the fixed-function pipeline and display lists stay
// available whatever version it offers.
HGLRC CreateDoubleBufferedContext(HDC dc) {
  SetOpenGLPixelFormat(dc, OpenGLPixelFormat(PFD_DOUBLEBUFFER), "the scene viewer's double-buffered RGBA with depth");
  HGLRC context = wglCreateContext(dc);
  if (context == nullptr) throw std::runtime_error(CallFailed("wglCreateContext"));
  return context;
}

}  // namespace

// dc_ is declared before context_, so the device context exists when the pixel format and the
// context are made from it.
WindowGLContext::WindowGLContext(HWND window)
    : dc_(DeviceContextOf(window)), context_(CreateDoubleBufferedContext(dc_)), id_(NewGLContextId()) {}

WindowGLContext::~WindowGLContext() {
  if (wglGetCurrentContext() == context_) wglMakeCurrent(nullptr, nullptr);
  if (CurrentGLContextId() == id_) SetCurrentGLContextId(0);
  wglDeleteContext(context_);
}

bool WindowGLContext::MakeCurrent() {
  if (wglGetCurrentContext() != context_ && !wglMakeCurrent(dc_, context_)) {
    throw std::runtime_error(CallFailed("wglMakeCurrent"));
  }
  SetCurrentGLContextId(id_);
  const bool first = !madeCurrent_;
  madeCurrent_ = true;
  return first;
}

void WindowGLContext::SwapBuffers() const { ::SwapBuffers(dc_); }
