/*
 * Opens, shares and terminates the process's Mesa surfaceless EGL display, and turns EGL error
 * codes into messages. The first SurfacelessDisplay checks the client extensions, gets and
 * initialises the display, and checks that contexts can be made current without a surface; later
 * ones only fetch the same handle. A counter under a mutex terminates the display when the last
 * object goes. CallFailed names a failed call by its error's symbolic name, or by its hex code for
 * an unlisted one.
 */
#include "platform/gl/egl/EglDisplay.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <stdexcept>

namespace egl {
namespace {

std::mutex displayMutex;
int displayReferences = 0;  // guarded by displayMutex

const char* ErrorName(EGLint error) {
  switch (error) {
    case EGL_SUCCESS: return "EGL_SUCCESS";
    case EGL_NOT_INITIALIZED: return "EGL_NOT_INITIALIZED";
    case EGL_BAD_ACCESS: return "EGL_BAD_ACCESS";
    case EGL_BAD_ALLOC: return "EGL_BAD_ALLOC";
    case EGL_BAD_ATTRIBUTE: return "EGL_BAD_ATTRIBUTE";
    case EGL_BAD_CONFIG: return "EGL_BAD_CONFIG";
    case EGL_BAD_CONTEXT: return "EGL_BAD_CONTEXT";
    case EGL_BAD_CURRENT_SURFACE: return "EGL_BAD_CURRENT_SURFACE";
    case EGL_BAD_DISPLAY: return "EGL_BAD_DISPLAY";
    case EGL_BAD_MATCH: return "EGL_BAD_MATCH";
    case EGL_BAD_NATIVE_PIXMAP: return "EGL_BAD_NATIVE_PIXMAP";
    case EGL_BAD_NATIVE_WINDOW: return "EGL_BAD_NATIVE_WINDOW";
    case EGL_BAD_PARAMETER: return "EGL_BAD_PARAMETER";
    case EGL_BAD_SURFACE: return "EGL_BAD_SURFACE";
    case EGL_CONTEXT_LOST: return "EGL_CONTEXT_LOST";
    // Unlisted codes return null, so CallFailed prints them in hex.
    default: return nullptr;
  }
}

// Extension strings are space-separated names; a plain strstr would let "EGL_FOO" match
// "EGL_FOO_BAR".
bool HasExtension(const char* extensions, const char* name) {
  if (extensions == nullptr) return false;
  const std::size_t length = std::strlen(name);
  // A hit counts only if a space or an end of the string bounds it on both sides; otherwise the
  // search resumes past it. For "EGL_FOO_BAR EGL_FOO" and "EGL_FOO", the hit at 0 is followed by
  // '_' and is skipped, while the hit at 12 follows a space and ends the string, so the result is
  // true.
  for (const char* at = std::strstr(extensions, name); at != nullptr;
       at = std::strstr(at + length, name)) {
    const bool startsWord = at == extensions || at[-1] == ' ';
    const bool endsWord = at[length] == ' ' || at[length] == '\0';
    if (startsWord && endsWord) return true;
  }
  return false;
}

EGLDisplay OpenDisplay() {
  if (!HasExtension(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), "EGL_MESA_platform_surfaceless")) {
    throw std::runtime_error("EGL: the Mesa surfaceless platform (EGL_MESA_platform_surfaceless) "
                             "is not available");
  }
  EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) throw std::runtime_error(CallFailed("eglGetPlatformDisplay"));
  if (eglInitialize(display, nullptr, nullptr) != EGL_TRUE) {
    throw std::runtime_error(CallFailed("eglInitialize"));
  }
  // Contexts are made current with no surface at all; without this extension that is an error.
  if (!HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
    // The count was never raised for this display, so no destructor would terminate it.
    eglTerminate(display);
    throw std::runtime_error("EGL: the display lacks EGL_KHR_surfaceless_context");
  }
  return display;
}

}  // namespace

std::string CallFailed(const char* call, EGLint error) {
  const char* name = ErrorName(error);
  char unknown[32];
  if (name == nullptr) {
    // For instance, error 0x1 prints as "EGL error 0x0001".
    std::snprintf(unknown, sizeof unknown, "EGL error 0x%04X", static_cast<unsigned>(error));
    name = unknown;
  }
  return std::string(call) + " failed: " + name;
}

SurfacelessDisplay::SurfacelessDisplay() {
  const std::lock_guard<std::mutex> lock(displayMutex);
  // If OpenDisplay throws, the count stays at zero and the next constructor opens the display from
  // scratch.
  display_ = displayReferences == 0
                 ? OpenDisplay()
                 : eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  ++displayReferences;
}

SurfacelessDisplay::~SurfacelessDisplay() {
  const std::lock_guard<std::mutex> lock(displayMutex);
  if (--displayReferences == 0) eglTerminate(display_);
}

}  // namespace egl
