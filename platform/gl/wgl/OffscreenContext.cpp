#include "platform/gl/OffscreenContext.h"

#include <windows.h>

#include "platform/gl/wgl/PixelFormat.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>


namespace {

constexpr char kWindowClass[] = "VelmoraOffscreenGL";

std::string CallFailed(const char* call, DWORD error = GetLastError()) {
  return std::string(call) + " failed: Windows error " + std::to_string(error);
}

struct WindowDeleter {
  void operator()(HWND window) const { DestroyWindow(window); }
};
using Window = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDeleter>;

struct RenderingContextDeleter {
  void operator()(HGLRC context) const {
    if (wglGetCurrentContext() == context) wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context);
  }
};
using RenderingContext = std::unique_ptr<std::remove_pointer_t<HGLRC>, RenderingContextDeleter>;

// CS_OWNDC: the window keeps one device context for its life, the one its GL context is made
// current on, so it is never released and fetched again.
void RegisterWindowClass() {
  static const bool registered = [] {
    WNDCLASSA windowClass{};
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kWindowClass;
    if (RegisterClassA(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
      throw std::runtime_error(CallFailed("RegisterClassA (offscreen OpenGL window)"));
    }
    return true;
  }();
  (void)registered;
}

// Never shown: it only gives the context a pixel format; drawing goes to the framebuffer object.
Window CreateHiddenWindow() {
  RegisterWindowClass();
  HWND window = CreateWindowExA(0, kWindowClass, "Velmora offscreen OpenGL", WS_POPUP | WS_CLIPCHILDREN |
                                WS_CLIPSIBLINGS, 0, 0, 1, 1, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (window == nullptr) throw std::runtime_error(CallFailed("CreateWindowExA (offscreen OpenGL window)"));
  return Window(window);
}

HDC DeviceContextOf(HWND window) {
  HDC dc = GetDC(window);
  if (dc == nullptr) throw std::runtime_error(CallFailed("GetDC (offscreen OpenGL window)"));
  return dc;
}

void SetOffscreenPixelFormat(HDC dc) {
  PIXELFORMATDESCRIPTOR wanted = OpenGLPixelFormat(0);
  wanted.cColorBits = 32;
  wanted.cAlphaBits = 8;
  wanted.cStencilBits = 8;
  SetOpenGLPixelFormat(dc, wanted, "RGBA with OpenGL");
}

// wglCreateContext gives the driver's compatibility profile: the fixed-function pipeline and
// display lists stay available whatever version it offers.
RenderingContext CreateCompatibilityContext(HDC dc) {
  SetOffscreenPixelFormat(dc);
  HGLRC context = wglCreateContext(dc);
  if (context == nullptr) throw std::runtime_error(CallFailed("wglCreateContext"));
  return RenderingContext(context);
}

}  // namespace

// Each member undoes its own step, so a half-finished constructor leaks nothing.
struct OffscreenGLContext::State {
  Window window = CreateHiddenWindow();
  HDC dc = DeviceContextOf(window.get());
  RenderingContext context = CreateCompatibilityContext(dc);
  GLContextId id = NewGLContextId();

  // The framebuffer and renderbuffers go with the context, which shares them with no other.
  ~State() {
    if (CurrentGLContextId() == id) SetCurrentGLContextId(0);
  }
};

std::unique_ptr<OffscreenGLContext::State, OffscreenGLContext::StateDeleter> OffscreenGLContext::NewState() {
  return std::unique_ptr<State, StateDeleter>(new State);
}

void OffscreenGLContext::StateDeleter::operator()(State* state) const { delete state; }

void OffscreenGLContext::Bind() const {
  if (wglGetCurrentContext() != state_->context.get() && !wglMakeCurrent(state_->dc, state_->context.get())) {
    throw std::runtime_error(CallFailed("wglMakeCurrent (offscreen OpenGL context)"));
  }
  SetCurrentGLContextId(state_->id);
}

GLContextId OffscreenGLContext::Id() const { return state_->id; }
