#include "platform/gl/OffscreenContext.h"

#include <stdexcept>
#include <string>

#include "platform/gl/egl/EglDisplay.h"

namespace {

// eglGetCurrentContext and eglCreateContext act on the thread's bound API, which another library
// on the thread may have switched to OpenGL ES.
void BindOpenGLApi() {
  if (eglBindAPI(EGL_OPENGL_API) != EGL_TRUE) {
    throw std::runtime_error(egl::CallFailed("eglBindAPI(EGL_OPENGL_API)"));
  }
}

EGLConfig ChooseConfig(EGLDisplay display) {
  // EGL_SURFACE_TYPE defaults to EGL_WINDOW_BIT, which no surfaceless config has; the colour and
  // depth sizes only matter as far as the driver sizes its defaults by them, since drawing goes to
  // our own framebuffer object.
  const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                               EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                               EGL_DEPTH_SIZE, 24, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  if (eglChooseConfig(display, attributes, &config, 1, &count) != EGL_TRUE) {
    throw std::runtime_error(egl::CallFailed("eglChooseConfig"));
  }
  if (count == 0) {
    throw std::runtime_error("eglChooseConfig: no OpenGL config with RGBA8 colour and 24-bit depth");
  }
  return config;
}

EGLContext CreateCompatibilityContext(EGLDisplay display) {
  BindOpenGLApi();
  // No version asked for: Mesa then gives its highest compatibility-profile version.
  const EGLint attributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                               EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
  EGLContext context = eglCreateContext(display, ChooseConfig(display), EGL_NO_CONTEXT, attributes);
  if (context == EGL_NO_CONTEXT) {
    throw std::runtime_error(egl::CallFailed("eglCreateContext (OpenGL compatibility profile)"));
  }
  return context;
}

}  // namespace

// Owns the EGL side; its destructor also undoes a half-finished constructor.
struct OffscreenGLContext::State {
  egl::SurfacelessDisplay display;
  GLContextId id = NewGLContextId();
  // Last, so that nothing after it can throw and leak the context before ~State exists.
  EGLContext context = CreateCompatibilityContext(display.Get());

  State() = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  // The framebuffer and renderbuffers go with the context, which shares them with no other.
  ~State() {
    eglBindAPI(EGL_OPENGL_API);
    if (eglGetCurrentContext() == context) {
      eglMakeCurrent(display.Get(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    if (CurrentGLContextId() == id) SetCurrentGLContextId(0);
    eglDestroyContext(display.Get(), context);
  }
};

std::unique_ptr<OffscreenGLContext::State, OffscreenGLContext::StateDeleter> OffscreenGLContext::NewState() {
  return std::unique_ptr<State, StateDeleter>(new State);
}

void OffscreenGLContext::StateDeleter::operator()(State* state) const { delete state; }

void OffscreenGLContext::Bind() const {
  BindOpenGLApi();
  if (eglGetCurrentContext() != state_->context &&
      eglMakeCurrent(state_->display.Get(), EGL_NO_SURFACE, EGL_NO_SURFACE, state_->context) != EGL_TRUE) {
    const EGLint error = eglGetError();
    std::string message = egl::CallFailed("eglMakeCurrent", error);
    // GLVND allows one window-system API per thread; the bare code does not point there.
    if (error == EGL_BAD_ACCESS) message += " (is a GLX context current on this thread?)";
    throw std::runtime_error(message);
  }
  SetCurrentGLContextId(state_->id);
}

GLContextId OffscreenGLContext::Id() const { return state_->id; }
