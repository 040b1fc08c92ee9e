// Preloaded into a GL program (LD_PRELOAD) by tools/bench-peers.sh: appends the wall-clock time
// of every presented frame (glXSwapBuffers or eglSwapBuffers: XScreenSaver's GL hacks present
// through EGL), in seconds, one line each, to the file named by VELMORA_SWAP_LOG. Every program
// compared, ours and its peers, is timed by the same count of presented frames.
#include <EGL/egl.h>
#include <GL/glx.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

int LogFile() {
  static const int file = [] {
    const char* path = std::getenv("VELMORA_SWAP_LOG");
    return path == nullptr ? -1 : open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  }();
  return file;
}

void LogFrame() {
  if (LogFile() < 0) return;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  char line[32];
  const int length = std::snprintf(line, sizeof line, "%lld.%06ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec / 1000);
  // A write that fails only shortens the log, which the script notices as missing frames.
  [[maybe_unused]] const ssize_t written = write(LogFile(), line, static_cast<std::size_t>(length));
}

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// The parameters keep the names the GL headers declare.
extern "C" void glXSwapBuffers(Display* dpy, GLXDrawable drawable) {
  static const auto next = Next<void (*)(Display*, GLXDrawable)>("glXSwapBuffers");
  next(dpy, drawable);
  LogFrame();
}

extern "C" EGLBoolean eglSwapBuffers(EGLDisplay dpy, EGLSurface surface) {
  static const auto next = Next<EGLBoolean (*)(EGLDisplay, EGLSurface)>("eglSwapBuffers");
  const EGLBoolean swapped = next(dpy, surface);
  LogFrame();
  return swapped;
}
