// Preloaded (LD_PRELOAD) into a GL program to time its start: when its first buffer swap returns,
// writes the wall-clock time (seconds since the epoch) into the file named by
// VELMORA_FIRST_SWAP_FILE and ends the process at once. It catches GLX and EGL swaps alike, so
// Velmora and XScreenSaver's hacks are timed at the same point (tools/measure-start.sh).
#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

template <class Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

[[noreturn]] void RecordAndEnd() {
  const std::chrono::duration<double> now = std::chrono::system_clock::now().time_since_epoch();
  if (const char* path = std::getenv("VELMORA_FIRST_SWAP_FILE")) {
    if (std::FILE* file = std::fopen(path, "w")) {
      std::fprintf(file, "%.6f\n", now.count());
      std::fclose(file);
    }
  }
  _exit(0);
}

}  // namespace

extern "C" void glXSwapBuffers(void* display, unsigned long drawable) {
  Next<void (*)(void*, unsigned long)>("glXSwapBuffers")(display, drawable);
  RecordAndEnd();
}

extern "C" unsigned eglSwapBuffers(void* display, void* surface) {
  Next<unsigned (*)(void*, void*)>("eglSwapBuffers")(display, surface);
  RecordAndEnd();
}
