#include "platform/gl/OffscreenContext.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/gl/linux/EglDisplay.h"

namespace {

template <typename Function>
Function LoadGL(const char* name) {
  auto function = reinterpret_cast<Function>(eglGetProcAddress(name));
  if (function == nullptr) throw std::runtime_error(std::string("OpenGL: ") + name + " is unavailable");
  return function;
}

// Framebuffer objects are not part of the GL 1.x ABI that libOpenGL exports, so their entry points
// are asked of the driver instead of linked.
struct FramebufferFunctions {
  PFNGLGENFRAMEBUFFERSPROC genFramebuffers = LoadGL<PFNGLGENFRAMEBUFFERSPROC>("glGenFramebuffers");
  PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = LoadGL<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer");
  PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus =
      LoadGL<PFNGLCHECKFRAMEBUFFERSTATUSPROC>("glCheckFramebufferStatus");
  PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer =
      LoadGL<PFNGLFRAMEBUFFERRENDERBUFFERPROC>("glFramebufferRenderbuffer");
  PFNGLGENRENDERBUFFERSPROC genRenderbuffers = LoadGL<PFNGLGENRENDERBUFFERSPROC>("glGenRenderbuffers");
  PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = LoadGL<PFNGLBINDRENDERBUFFERPROC>("glBindRenderbuffer");
  PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage =
      LoadGL<PFNGLRENDERBUFFERSTORAGEPROC>("glRenderbufferStorage");
};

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

void FlipRows(Image& image) {
  const std::size_t rowBytes = static_cast<std::size_t>(image.width) * image.channels;
  for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom) {
    std::swap_ranges(image.pixels.begin() + rowBytes * top, image.pixels.begin() + rowBytes * (top + 1),
                     image.pixels.begin() + rowBytes * bottom);
  }
}

}  // namespace

// Owns the EGL side; its destructor also undoes a half-finished constructor.
struct OffscreenGLContext::State {
  egl::SurfacelessDisplay display;
  GLContextId id = NewGLContextId();
  FramebufferFunctions gl;
  // Last, so that nothing after it can throw and leak the context before ~State exists.
  EGLContext context = CreateCompatibilityContext(display.Get());
  GLuint framebuffer = 0;
  GLuint colour = 0;
  GLuint depthStencil = 0;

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

OffscreenGLContext::OffscreenGLContext(int width, int height) : state_(std::make_unique<State>()) {
  Bind();
  state_->gl.genFramebuffers(1, &state_->framebuffer);
  state_->gl.genRenderbuffers(1, &state_->colour);
  state_->gl.genRenderbuffers(1, &state_->depthStencil);
  AllocateFramebuffer(width, height);
}

OffscreenGLContext::~OffscreenGLContext() = default;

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

void OffscreenGLContext::MakeCurrent() { Bind(); }

GLContextId OffscreenGLContext::Id() const { return state_->id; }

void OffscreenGLContext::AllocateFramebuffer(int width, int height) {
  GLint maxSide = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSide);
  if (width < 1 || height < 1 || width > maxSide || height > maxSide) {
    throw std::runtime_error("OffscreenGLContext: size " + std::to_string(width) + " x " +
                             std::to_string(height) + " is outside 1.." + std::to_string(maxSide));
  }
  const FramebufferFunctions& gl = state_->gl;
  gl.bindRenderbuffer(GL_RENDERBUFFER, state_->colour);
  gl.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  gl.bindRenderbuffer(GL_RENDERBUFFER, state_->depthStencil);
  gl.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  gl.bindRenderbuffer(GL_RENDERBUFFER, 0);

  gl.bindFramebuffer(GL_FRAMEBUFFER, state_->framebuffer);
  gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, state_->colour);
  gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, state_->depthStencil);
  gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, state_->depthStencil);
  // A failed allocation (out of memory) shows up here as an incomplete attachment.
  const GLenum status = gl.checkFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    throw std::runtime_error("OffscreenGLContext: framebuffer of " + std::to_string(width) + " x " +
                             std::to_string(height) + " is incomplete (status " +
                             std::to_string(status) + ")");
  }
  glViewport(0, 0, width, height);
  width_ = width;
  height_ = height;
}

void OffscreenGLContext::Resize(int width, int height) {
  Bind();
  AllocateFramebuffer(width, height);
}

Image OffscreenGLContext::ReadPixels() const {
  Bind();
  Image image;
  image.width = width_;
  image.height = height_;
  image.channels = 4;
  image.pixels.resize(static_cast<std::size_t>(width_) * height_ * 4);

  // Whatever the caller has bound for reading or set for packing is put back afterwards.
  GLint previousReadFramebuffer = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousReadFramebuffer);
  state_->gl.bindFramebuffer(GL_READ_FRAMEBUFFER, state_->framebuffer);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_SKIP_ROWS, 0);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_PACK_SWAP_BYTES, GL_FALSE);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  glPopClientAttrib();
  state_->gl.bindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previousReadFramebuffer));

  // GL's rows run bottom to top.
  FlipRows(image);
  return image;
}

std::string OffscreenGLContext::Renderer() const {
  Bind();
  const GLubyte* renderer = glGetString(GL_RENDERER);
  return renderer == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(renderer));
}
