// Preloaded (LD_PRELOAD) into a GL program to time its start: when its first buffer swap returns,
// writes the wall-clock time (seconds since the epoch) into the file named by
// VELMORA_FIRST_SWAP_FILE and ends the process at once. It catches GLX and EGL swaps alike, so
// Velmora and XScreenSaver's hacks are timed at the same point (tools/measure-start.sh).
//
// With VELMORA_FIRST_SWAP_PICTURE=1 it waits instead for the first swap that presents a picture:
// a frame whose pixels are not all one colour. A program may present cleared frames for a while
// before it draws anything (gltext does for about two seconds), and a first swap alone would
// credit it with a start it has not made. Reading a frame back costs time the program would not
// have spent, so the time written leaves out what the reads took (but not the drawing they wait
// for).
//
// After the time it writes how many shader variants Mesa's CPU renderer (llvmpipe) made ready
// before that swap: each fragment, vertex or triangle-setup variant, compiled or found in the
// shader cache, ends in one LLVM lookup of its machine code. 0 under any other driver.
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::system_clock;

// GL enumerants, so that this library needs no GL headers or libraries of its own: the program
// it is preloaded into has loaded its GL already.
constexpr unsigned kViewport = 0x0BA2;
constexpr unsigned kBack = 0x0405;
constexpr unsigned kRgba = 0x1908;
constexpr unsigned kUnsignedByte = 0x1401;
constexpr unsigned kPackAlignment = 0x0D05;
constexpr unsigned kReadBuffer = 0x0C02;

template <class Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

template <class Function>
Function Gl(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

bool WaitsForPicture() {
  static const bool waits = [] {
    const char* mode = std::getenv("VELMORA_FIRST_SWAP_PICTURE");
    return mode != nullptr && std::strcmp(mode, "1") == 0;
  }();
  return waits;
}

Clock::duration readingTime{};
int shaderVariants = 0;

// Whether the frame about to be presented shows anything but one colour. The pixels are read
// from the back buffer, which holds the frame until the swap; the program's read settings are
// given back afterwards. The frame is finished first, uncounted: the swap would have waited for
// it all the same.
bool FrameIsPicture() {
  Gl<void (*)()>("glFinish")();
  const auto started = Clock::now();
  const auto getIntegers = Gl<void (*)(unsigned, int*)>("glGetIntegerv");
  const auto readBuffer = Gl<void (*)(unsigned)>("glReadBuffer");
  const auto pixelStore = Gl<void (*)(unsigned, int)>("glPixelStorei");
  int viewport[4] = {0, 0, 0, 0}, programReadBuffer = 0, programAlignment = 4;
  getIntegers(kViewport, viewport);
  getIntegers(kReadBuffer, &programReadBuffer);
  getIntegers(kPackAlignment, &programAlignment);
  const auto width = static_cast<std::size_t>(viewport[2]), height = static_cast<std::size_t>(viewport[3]);
  std::vector<std::uint32_t> pixels(width * height);
  bool picture = false;
  if (!pixels.empty()) {
    readBuffer(kBack);
    pixelStore(kPackAlignment, 4);
    Gl<void (*)(int, int, int, int, unsigned, unsigned, void*)>("glReadPixels")(
        viewport[0], viewport[1], viewport[2], viewport[3], kRgba, kUnsignedByte, pixels.data());
    readBuffer(static_cast<unsigned>(programReadBuffer));
    pixelStore(kPackAlignment, programAlignment);
    picture = std::any_of(pixels.begin(), pixels.end(), [&](std::uint32_t pixel) { return pixel != pixels.front(); });
  }
  readingTime += Clock::now() - started;
  return picture;
}

[[noreturn]] void RecordAndEnd() {
  const std::chrono::duration<double> now = (Clock::now() - readingTime).time_since_epoch();
  if (const char* path = std::getenv("VELMORA_FIRST_SWAP_FILE")) {
    if (std::FILE* file = std::fopen(path, "w")) {
      std::fprintf(file, "%.6f %d\n", now.count(), shaderVariants);
      std::fclose(file);
    }
  }
  _exit(0);
}

}  // namespace

extern "C" void* LLVMGetPointerToGlobal(void* engine, void* global) {
  ++shaderVariants;
  return Next<void* (*)(void*, void*)>("LLVMGetPointerToGlobal")(engine, global);
}

extern "C" void glXSwapBuffers(void* display, unsigned long drawable) {
  const bool ends = !WaitsForPicture() || FrameIsPicture();
  Next<void (*)(void*, unsigned long)>("glXSwapBuffers")(display, drawable);
  if (ends) RecordAndEnd();
}

extern "C" unsigned eglSwapBuffers(void* display, void* surface) {
  const bool ends = !WaitsForPicture() || FrameIsPicture();
  const unsigned swapped = Next<unsigned (*)(void*, void*)>("eglSwapBuffers")(display, surface);
  if (ends) RecordAndEnd();
  return swapped;
}
