// What one frame of the full-screen flag costs the CPU, offscreen: builds the scene, draws a
// warm-up of 20 frames, then FRAMES frames 1/60 s apart (a frame driver step, the frame and a
// glFinish each), and prints the process CPU time and the wall time per frame.
// Under callgrind, collect only DrawFrames to count instructions per frame without the set-up
// (LP_NUM_THREADS=0 has llvmpipe rasterise on the drawing thread, so that is counted too):
//   LP_NUM_THREADS=0 valgrind --tool=callgrind --toggle-collect='*DrawFrames*' velmora-frame-cost 20
// Usage: velmora-frame-cost FRAMES [WIDTH HEIGHT]   (default 1280 x 720)
#include <GL/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "tests/scene/OffscreenFlag.h"

namespace {

// Not inlined, so that a profiler can collect exactly the measured frames.
[[gnu::noinline]] void DrawFrames(OffscreenFlag& flag, int first, int count) {
  for (int frame = first; frame < first + count; ++frame) {
    flag.DrawFrame(frame / 60.0);
    glFinish();
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) {
    std::fprintf(stderr, "usage: velmora-frame-cost FRAMES [WIDTH HEIGHT]\n");
    return 2;
  }
  const int frames = std::atoi(argv[1]);
  const int width = argc == 4 ? std::atoi(argv[2]) : 1280, height = argc == 4 ? std::atoi(argv[3]) : 720;
  if (frames < 1 || width < 1 || height < 1) {
    std::fprintf(stderr, "velmora-frame-cost: FRAMES, WIDTH and HEIGHT must be positive\n");
    return 2;
  }
  OffscreenFlag flag(VELMORA_MODEL_DIR, width, height);
  constexpr int kWarmUp = 20;
  DrawFrames(flag, 0, kWarmUp);
  const std::clock_t cpuStart = std::clock();
  const auto wallStart = std::chrono::steady_clock::now();
  DrawFrames(flag, kWarmUp, frames);
  const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC * 1000 / frames;
  const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count() / frames;
  std::printf("%dx%d: %.3f ms CPU, %.3f ms wall per frame over %d frames\n", width, height, cpu, wall, frames);
  return 0;
}
