#pragma once
// The process's Mesa surfaceless EGL display, shared by every offscreen context.
//
// eglGetPlatformDisplay hands every caller the same display, and eglTerminate on it would
// invalidate the contexts of all of them; so the display is reference-counted here and
// terminated only when the last reference goes away.
//
// EGL_NO_X11 keeps Xlib's macros (None, Bool, Status...) out of every file that includes this.
#ifndef EGL_NO_X11
#define EGL_NO_X11
#endif
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <string>

namespace egl {

// "<call> failed: EGL_BAD_ACCESS"; by default with this thread's last EGL error.
std::string CallFailed(const char* call, EGLint error = eglGetError());

class SurfacelessDisplay {
 public:
  // Initialises the display on the first reference; throws std::runtime_error naming the step
  // that failed (no surfaceless platform, eglInitialize, no OpenGL API, no surfaceless contexts).
  SurfacelessDisplay();
  ~SurfacelessDisplay();
  SurfacelessDisplay(const SurfacelessDisplay&) = delete;
  SurfacelessDisplay& operator=(const SurfacelessDisplay&) = delete;

  EGLDisplay Get() const { return display_; }

 private:
  EGLDisplay display_ = EGL_NO_DISPLAY;
};

}  // namespace egl
